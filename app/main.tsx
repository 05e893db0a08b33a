// Entry of the UI: mounts the shell over the static loading notice of index.html.
import { render } from 'preact';
import './ui/styles.css';
import { Coquille } from './core/shell/Coquille';
import { demarrerCoquille } from './core/shell/demarrage';
import { hotePresent } from './platform/hostBridge';

const demarrer = () => demarrerCoquille({ hotePresent: () => hotePresent(), etapes: [] });

const racine = document.getElementById('talvik-racine');
if (racine) {
  racine.replaceChildren();
  render(<Coquille demarrer={demarrer} />, racine);
}
