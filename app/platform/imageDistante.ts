// A picture served with the app, as a data address: the PDF worker embeds pictures from their bytes.
export async function imageEnDonnees(url: string): Promise<string> {
  const reponse = await fetch(url);
  if (!reponse.ok) throw new Error(`image ${url} introuvable (${reponse.status})`);
  const blob = await reponse.blob();
  return new Promise((resoudre, rejeter) => {
    const lecteur = new FileReader();
    lecteur.onload = () => resoudre(String(lecteur.result));
    lecteur.onerror = () => rejeter(lecteur.error ?? new Error(`lecture de ${url} impossible`));
    lecteur.readAsDataURL(blob);
  });
}
