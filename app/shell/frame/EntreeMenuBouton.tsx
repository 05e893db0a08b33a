// One menu entry as a button: icon and label, marked when it is the current place.
import { Icone } from '../../ui/Icone';
import type { EntreeMenu } from './menus';

export function EntreeMenuBouton({
  entree,
  classe,
  surAction,
}: {
  entree: EntreeMenu;
  classe: string;
  surAction: (entree: EntreeMenu) => void;
}) {
  const classes = [classe, entree.actif ? `${classe}--actif` : '', entree.destructive ? `${classe}--danger` : '']
    .filter(Boolean)
    .join(' ');
  return (
    <button
      type="button"
      class={classes}
      aria-current={entree.actif ? 'page' : undefined}
      title={entree.libelle}
      onClick={() => surAction(entree)}
    >
      {entree.icone && <Icone nom={entree.icone} />}
      <span class={`${classe}__libelle`}>{entree.libelle}</span>
    </button>
  );
}
