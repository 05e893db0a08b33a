// Every style sheet of the UI, in the order of the cascade. They are all loaded at start (about 36 kB),
// although the screens' code loads on first use: a sheet arriving with a screen would come after the
// shared components and win ties it lost before, restyling what the person already sees.
import '../ui/theme.css';
import './frame/cadre.css';
import '../ui/elements.css';
import '../features/dashboard/tableauDeBord.css';
import '../features/dashboard/tableauProprietaire.css';
import '../features/creances/creances.css';
import '../features/workspace/espace.css';
import '../features/workspace/formulaire.css';
import '../features/workspace/fiche.css';
import '../ui/composants.css';
import '../features/journal/journal.css';
import '../features/settings/parametres.css';
import '../ui/selecteurOrientation.css';
import '../ui/champDate/champDate.css';
import '../features/settings/carteAffichage.css';
import '../features/accounts/comptes.css';
import '../features/documents/feuille/feuille.css';
import '../features/documents/visionneuse/visionneuse.css';
import '../features/documents/impression/impression.css';
import '../features/documents/couche.css';
import '../features/backup/sauvegarde.css';
import '../features/autoBackup/sauvegardeAuto.css';
import '../features/sync/sync.css';
import '../features/team/invitations.css';
import '../features/training/formation.css';
import '../features/help/aide.css';
import '../features/sharing/partage.css';
import '../features/collaborator/collaborateur.css';
