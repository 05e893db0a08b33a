// Copying a text to the clipboard: the asynchronous clipboard where the page may use it, else the
// older copy command on a hidden field (a collaborator's page over plain http has no clipboard API).
export async function copierTexte(texte: string, doc: Document = document): Promise<void> {
  const api = globalThis.navigator?.clipboard;
  if (api?.writeText) {
    try {
      await api.writeText(texte);
      return;
    } catch {
      // Refused (no permission, no focus): the copy command below may still be allowed.
    }
  }
  const champ = doc.createElement('textarea');
  champ.value = texte;
  champ.setAttribute('readonly', '');
  champ.style.position = 'fixed';
  champ.style.opacity = '0';
  doc.body.append(champ);
  try {
    champ.select();
    if (!doc.execCommand('copy')) throw new Error('copie refusée');
  } finally {
    champ.remove();
  }
}
