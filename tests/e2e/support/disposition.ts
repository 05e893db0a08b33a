// The layout check run on a page as it is shown: no horizontal scroll of the page, no element that
// sticks out of the visible area of its container (a cut action, a table wider than its frame), no
// text cut short by its box, and every control reachable: the centre of each button, link and field
// hits that control once it is scrolled into view, not a bar or a sheet lying over it.
import type { Page } from 'playwright-core';

// Plain JavaScript text: the test runner's compiler would add helpers to a function handed over as is.
const VERIFICATION = `(async () => {
    const fautes = [];
    const decrire = (el) => {
      const classe = [...el.classList].slice(0, 2).map((c) => \`.\${c}\`).join('');
      const texte = (el.getAttribute('aria-label') ?? el.textContent ?? '').replace(/\s+/g, ' ').trim().slice(0, 40);
      return \`<\${el.tagName.toLowerCase()}\${classe}>\${texte ? \` « \${texte} »\` : ''}\`;
    };
    const visible = (el) => {
      if (!(el instanceof HTMLElement || el instanceof SVGElement)) return false;
      const style = getComputedStyle(el);
      if (style.display === 'none' || style.visibility === 'hidden' || Number(style.opacity) === 0) return false;
      const r = el.getBoundingClientRect();
      return r.width > 1 && r.height > 1;
    };
    const debordeX = (style) => style.overflowX !== 'visible';
    // What the box holds, as drawn (scaled by transforms), within its visible width: a sheet drawn
    // at a smaller scale keeps its full-size layout box, which counts in scrollWidth but shows nowhere.
    const contenuTientDessine = (el) => {
      const plage = document.createRange();
      plage.selectNodeContents(el);
      const c = plage.getBoundingClientRect();
      const r = el.getBoundingClientRect();
      const gauche = r.left + el.clientLeft;
      return c.width > 0 && c.left >= gauche - 1 && c.right <= gauche + el.clientWidth + 1;
    };

    const racine = document.documentElement;
    if (racine.scrollWidth > window.innerWidth + 1) {
      fautes.push(\`la page défile horizontalement (\${racine.scrollWidth} px pour \${window.innerWidth} px)\`);
    }

    // An open dialog or sheet is what the person can use; what lies beneath it is not checked.
    const couches = [...document.querySelectorAll('[role="dialog"], .talvik-tiroir-voile')].filter(visible);
    const portee = couches.at(-1) ?? document.body;

    const elements = [...portee.querySelectorAll('*')].filter((el) => !(el.closest('svg') && el.tagName !== 'svg'));
    // Once an element is found at fault, what it holds is the same fault: said once.
    const signales = new Set();
    const dejaSignale = (el) => {
      for (let a = el.parentElement; a; a = a.parentElement) if (signales.has(a)) return true;
      return false;
    };
    for (const el of elements) {
      if (!visible(el) || dejaSignale(el)) continue;
      const r = el.getBoundingClientRect();
      // Inside the nearest ancestor that clips horizontally, and inside the window.
      let gauche = 0;
      let droite = racine.clientWidth;
      for (let a = el.parentElement; a && a !== document.body; a = a.parentElement) {
        if (!debordeX(getComputedStyle(a))) continue;
        const ar = a.getBoundingClientRect();
        gauche = Math.max(gauche, ar.left + a.clientLeft);
        droite = Math.min(droite, ar.left + a.clientLeft + a.clientWidth);
        break;
      }
      if (r.left < gauche - 1 || r.right > droite + 1) {
        signales.add(el);
        fautes.push(\`\${decrire(el)} dépasse de son cadre (\${Math.round(r.left)}–\${Math.round(r.right)} px, visible \${Math.round(gauche)}–\${Math.round(droite)} px)\`);
        continue;
      }
      // A box that clips or scrolls its own content must hold it: a cut label or a table that only
      // shows its actions after a sideways scroll. Fields hold their own text as they like.
      if (el instanceof HTMLElement && !el.matches('input, select, textarea, option') && debordeX(getComputedStyle(el))) {
        const style = getComputedStyle(el);
        // A one-line text cut with an ellipsis on purpose, whose whole text its tooltip gives.
        const ellipseVoulue = style.textOverflow === 'ellipsis' && el.title !== '' && el.title === el.textContent?.trim();
        if (el.scrollWidth > el.clientWidth + 1 && !ellipseVoulue && !contenuTientDessine(el)) {
          signales.add(el);
          fautes.push(\`\${decrire(el)} coupe ou fait défiler son contenu (\${el.scrollWidth} px pour \${el.clientWidth} px)\`);
        }
      }
    }

    // Every control, scrolled into view, must be the element found at its centre.
    const controles = elements.filter(
      (el) =>
        el.matches('button, a[href], input:not([type="hidden"]), select, textarea, [role="button"], [tabindex]:not([tabindex="-1"])') &&
        visible(el),
    );
    const depart = { x: window.scrollX, y: window.scrollY };
    for (const el of controles) {
      el.scrollIntoView({ block: 'center', inline: 'nearest' });
      await new Promise((r) => requestAnimationFrame(() => r(null)));
      const r = el.getBoundingClientRect();
      const x = r.left + r.width / 2;
      const y = r.top + r.height / 2;
      if (x < 0 || y < 0 || x > window.innerWidth || y > window.innerHeight) {
        fautes.push(\`\${decrire(el)} reste hors de la fenêtre une fois amené à l'écran\`);
        continue;
      }
      const touche = document.elementFromPoint(x, y);
      if (touche && (touche === el || el.contains(touche))) continue;
      // A field's own label over it still leads to it.
      if (touche instanceof HTMLLabelElement && touche.control === el) continue;
      fautes.push(\`\${decrire(el)} est couvert par \${touche ? decrire(touche) : 'rien'}\`);
    }
    window.scrollTo(depart.x, depart.y);
    return fautes;
})()`;

/** The faults found, each described in a sentence naming the element; empty when the layout holds. */
export function fautesDisposition(page: Page): Promise<string[]> {
  return page.evaluate(VERIFICATION) as Promise<string[]>;
}
