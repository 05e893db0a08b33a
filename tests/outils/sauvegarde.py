#!/usr/bin/env python3
"""Reads and writes encrypted backup files without any of the application's code: PBKDF2-HMAC-SHA-256
from hashlib, AES-256-GCM from the cryptography package. Tests use it to check that the files the
application writes open elsewhere, and that files made elsewhere restore in the application.

  sauvegarde.py dechiffrer FICHIER PHRASE            prints the decrypted content (UTF-8 JSON)
  sauvegarde.py chiffrer CONTENU PHRASE SORTIE [--sans-iterations]
"""
import hashlib
import json
import os
import sys

from cryptography.hazmat.primitives.ciphers.aead import AESGCM

ITERATIONS = 600_000


def cle(phrase: str, sel: bytes, iterations: int) -> bytes:
    return hashlib.pbkdf2_hmac("sha256", phrase.encode("utf-8"), sel, iterations, 32)


def dechiffrer(chemin: str, phrase: str) -> None:
    with open(chemin, "rb") as f:
        fichier = json.loads(f.read().decode("utf-8"))
    iterations = fichier.get("iterations") or ITERATIONS
    sel, iv, donnees = (bytes(fichier[k]) for k in ("sel", "iv", "donnees"))
    clair = AESGCM(cle(phrase, sel, iterations)).decrypt(iv, donnees, None)
    sys.stdout.buffer.write(clair)


def chiffrer(contenu: str, phrase: str, sortie: str, sans_iterations: bool) -> None:
    with open(contenu, "rb") as f:
        clair = f.read()
    sel, iv = os.urandom(16), os.urandom(12)
    donnees = AESGCM(cle(phrase, sel, ITERATIONS)).encrypt(iv, clair, None)
    fichier = {"version": 1, "algorithme": "AES-256-GCM", "kdf": "PBKDF2-SHA-256", "iterations": ITERATIONS}
    if sans_iterations:
        del fichier["iterations"]
    fichier.update(sel=list(sel), iv=list(iv), donnees=list(donnees))
    with open(sortie, "w", encoding="utf-8") as f:
        json.dump(fichier, f, indent=2)


if __name__ == "__main__":
    if len(sys.argv) >= 4 and sys.argv[1] == "dechiffrer":
        dechiffrer(sys.argv[2], sys.argv[3])
    elif len(sys.argv) >= 5 and sys.argv[1] == "chiffrer":
        chiffrer(sys.argv[2], sys.argv[3], sys.argv[4], "--sans-iterations" in sys.argv[5:])
    else:
        sys.exit(__doc__)
