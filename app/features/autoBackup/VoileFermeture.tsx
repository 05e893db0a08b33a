// Shown while the window waits, after the person closed it, for the backup at closing to be written
// and checked: the window does not seem frozen, and nobody closes it again by force.
export function VoileFermeture() {
  return (
    <div class="talvik-voile">
      <div class="talvik-dialogue" role="alertdialog" aria-modal="true" aria-label="Fermeture">
        <p class="talvik-dialogue__texte" role="status" aria-live="polite">
          Sauvegarde automatique chiffrée en cours avant la fermeture…
        </p>
      </div>
    </div>
  );
}
