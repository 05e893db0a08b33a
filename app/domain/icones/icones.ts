// Checking icon names that come from data (the catalogue names icons as plain text).
import { NOMS_ICONES, type NomIcone } from './nomsIcones';

export function estNomIcone(nom: string): nom is NomIcone {
  return (NOMS_ICONES as readonly string[]).includes(nom);
}
