#!/usr/bin/env python3
"""Asks an X11 window to close the way a window manager's close button does: a WM_DELETE_WINDOW
client message. Without a window manager (Xvfb) nothing else sends it.
Usage: fermer_fenetre.py <window id>"""
import ctypes
import sys


class ClientMessage(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class Event(ctypes.Union):
    _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]


CLIENT_MESSAGE = 33
CURRENT_TIME = 0


def main() -> int:
    fenetre = int(sys.argv[1], 0)
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    affichage = x11.XOpenDisplay(None)
    if not affichage:
        print("affichage X introuvable", file=sys.stderr)
        return 1
    evenement = Event()
    evenement.client.type = CLIENT_MESSAGE
    evenement.client.send_event = 1
    evenement.client.window = fenetre
    evenement.client.message_type = x11.XInternAtom(affichage, b"WM_PROTOCOLS", 0)
    evenement.client.format = 32
    evenement.client.data[0] = x11.XInternAtom(affichage, b"WM_DELETE_WINDOW", 0)
    evenement.client.data[1] = CURRENT_TIME
    envoye = x11.XSendEvent(affichage, fenetre, 0, 0, ctypes.byref(evenement))
    x11.XFlush(affichage)
    x11.XCloseDisplay(affichage)
    return 0 if envoye else 1


if __name__ == "__main__":
    sys.exit(main())
