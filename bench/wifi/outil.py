#!/usr/bin/env python3
"""Helpers for charge.sh: snapshot files, a free local port, JSON fields, the hostile clients of
the resilience scenarios (a slow reader, slowloris) and the final table."""
import collections
import hashlib
import json
import resource
import selectors
import socket
import sys
import time

PIN_HASH = hashlib.sha256(b"banc-wifi:123456").hexdigest()
CLIENTS = ["Moussa Traoré", "Awa Ouédraogo", "Issa Sawadogo", "Fatou Kaboré", "Salif Zongo"]
VEHICULES = ["Toyota Corolla", "Peugeot 406", "Nissan Hilux", "Renault Clio", "Mercedes C200"]
TRAVAUX = ["Vidange + filtre à huile", "Plaquettes de frein avant", "Courroie de distribution",
           "Embrayage complet", "Diagnostic électrique"]
STATUTS = ["en_cours", "termine", "livre"]


def record_id(i: int) -> str:
    # The mutate script rebuilds the same ids from their index.
    return f"00000000-0000-4000-8000-{i:012d}"


def record(i: int) -> dict:
    main_oeuvre = 5000 + (i % 20) * 1000
    pieces = 7500 + (i % 30) * 500
    return {
        "id": record_id(i),
        "op_uuid": f"10000000-0000-4000-8000-{i:012d}",
        "version_enregistrement": 1,
        "cree_le": "2026-03-12T08:30:00.000Z",
        "modifie_le": "2026-03-12T08:30:00.000Z",
        "est_exemple": False,
        "est_formation": False,
        "numero_fiche": f"OR-{i:06d}",
        "date_entree": f"{1 + i % 28:02d}/03/2026",
        "client": CLIENTS[i % len(CLIENTS)],
        "telephone": f"+226 70 {i // 10000 % 100:02d} {i // 100 % 100:02d} {i % 100:02d}",
        "immatriculation": f"11 AB {i % 10000:04d}",
        "marque_modele": VEHICULES[i % len(VEHICULES)],
        "kilometrage": 40000 + i * 7 % 200000,
        "travaux": TRAVAUX[i % len(TRAVAUX)],
        "montant_main_oeuvre": main_oeuvre,
        "montant_pieces": pieces,
        "total": main_oeuvre + pieces,
        "statut": STATUTS[i % len(STATUTS)],
    }


def snapshot(count: int) -> dict:
    return {
        "app_nom": "TALVIK Garolan Pro",
        "app_version": "1.0.1",
        "identifiant_paquet": "com.talvik.garolan",
        "structure": {"nomOrganisme": "Garage"},
        "comptes": [{
            "id": "c1", "identifiant": "ali", "nom_complet": "Ali", "role": "gestionnaire",
            "actif": True, "sel_hex": "00", "pin_hash_hex": PIN_HASH,
            "mot_de_passe_hash_hex": "", "premier_acces": False,
        }],
        "invitations": [],
        "tables": {
            "ordres_reparation": [record(i) for i in range(count)],
            "tarifs_main_oeuvre": [], "stock_pieces": [], "clients_vehicules": [], "caisse": [],
        },
        "tombstones": [],
    }


def free_port() -> int:
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def field(path: str, name: str) -> str:
    """First line of the file that parses as a JSON object holding `name` (nothing yet when
    the file is still missing)."""
    try:
        f = open(path, encoding="utf-8")
    except FileNotFoundError:
        return ""
    with f:
        for line in f:
            try:
                value = json.loads(line)
            except ValueError:
                continue
            if isinstance(value, dict) and name in value:
                return str(value[name])
    return ""


def raise_descriptor_limit() -> None:
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    if soft < hard:
        resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))


def slow_reader(port: int, token: str, bytes_per_second: int) -> None:
    """Asks for the snapshot and reads it at the given rate, with a receive buffer so small that
    the kernel cannot read ahead; asks again whenever the server closes. Runs until killed."""
    request = (f"GET /api/wifi/snapshot HTTP/1.1\r\nHost: banc\r\n"
               f"Authorization: Bearer {token}\r\n\r\n").encode()
    chunk = max(1, bytes_per_second // 10)
    while True:
        s = socket.socket()
        s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        s.connect(("127.0.0.1", port))
        s.sendall(request)
        while True:
            try:
                if not s.recv(chunk):
                    break
            except OSError:
                break
            time.sleep(0.1)
        s.close()


def slowloris(port: int, count: int, interval: float) -> None:
    """Keeps `count` connections open, each sending one more byte of an endless head every
    `interval` seconds, and opens a new one as soon as the server closes one. Runs until killed."""
    raise_descriptor_limit()
    selector = selectors.DefaultSelector()
    drip = b"GET /api/wifi/info HTTP/1.1\r\nX-Lent: " + b"a" * 60000
    queue = collections.deque()  # [next drip time, socket, bytes sent], soonest first

    def open_one():
        s = socket.socket()
        s.setblocking(False)
        try:
            s.connect(("127.0.0.1", port))
        except BlockingIOError:
            pass
        except OSError:
            s.close()
            return
        entry = [time.monotonic() + interval, s, 0]
        # Readable means closed: the server never answers a head that never ends.
        selector.register(s, selectors.EVENT_READ, entry)
        queue.append(entry)

    for _ in range(count):
        open_one()
    while True:
        for key, _ in selector.select(timeout=0.05):
            selector.unregister(key.fileobj)
            key.fileobj.close()
            key.data[1] = None
        now = time.monotonic()
        while queue and (queue[0][1] is None or queue[0][0] <= now):
            entry = queue.popleft()
            if entry[1] is None:
                continue
            try:
                entry[1].send(drip[entry[2]:entry[2] + 1])
                entry[2] = (entry[2] + 1) % len(drip)
            except OSError:
                pass
            entry[0] = now + interval
            queue.append(entry)
        for _ in range(count - len(selector.get_map())):
            open_one()


def busy_percent(seconds: float = 1.0) -> float:
    """Share of all cores busy over `seconds`, from /proc/stat (0 when unreadable)."""
    import time

    def sample():
        with open("/proc/stat", encoding="ascii") as f:
            values = [int(v) for v in f.readline().split()[1:]]
        idle = values[3] + (values[4] if len(values) > 4 else 0)
        return idle, sum(values)

    try:
        idle0, total0 = sample()
        time.sleep(seconds)
        idle1, total1 = sample()
    except (OSError, ValueError, IndexError):
        return 0.0
    total = total1 - total0
    return 0.0 if total <= 0 else 100.0 * (1 - (idle1 - idle0) / total)


def fmt_rate(value):
    return "-" if value is None else f"{value:,.0f}".replace(",", " ")


def fmt_ms(value):
    return "-" if value is None else f"{value:.2f} ms"


def fmt_ratio(ours, ref):
    if ours is None or not ref:
        return "-"
    return f"{100 * ours / ref:.0f} %"


def table(results_path: str) -> None:
    """results file: one line per run, `scenario<TAB>connections<TAB>target<TAB>json`."""
    runs = {}
    order = []
    problems = []
    with open(results_path, encoding="utf-8") as f:
        for line in f:
            scenario, connections, target, payload = line.rstrip("\n").split("\t", 3)
            key = (scenario, int(connections))
            if key not in runs:
                runs[key] = {}
                order.append(key)
            data = json.loads(payload) if payload else None
            runs[key][target] = data
            if data is None:
                problems.append(f"{scenario} c={connections} {target} : pas de résultat")
                continue
            errors = {k: v for k, v in data["erreurs"].items() if v}
            if errors:
                problems.append(f"{scenario} c={connections} {target} : {data['requetes']} requêtes, "
                                f"erreurs {errors}")
            elif not data["requetes"]:
                problems.append(f"{scenario} c={connections} {target} : aucune réponse pendant la "
                                f"mesure ({data['duree_s']:.0f} s)")

    def get(run, target, name):
        data = run.get(target)
        return None if data is None else data[name]

    head = ["scénario", "conn.", "nous req/s", "nous p99", "nginx k-a req/s", "ratio",
            "nginx close req/s", "ratio", "nginx k-a p99", "nginx close p99"]
    rows = []
    for key in order:
        run = runs[key]
        ours = get(run, "garolan", "req_s")
        ka = get(run, "nginx_ka", "req_s")
        close = get(run, "nginx_close", "req_s")
        rows.append([key[0], str(key[1]), fmt_rate(ours), fmt_ms(get(run, "garolan", "p99_ms")),
                     fmt_rate(ka), fmt_ratio(ours, ka), fmt_rate(close), fmt_ratio(ours, close),
                     fmt_ms(get(run, "nginx_ka", "p99_ms")),
                     fmt_ms(get(run, "nginx_close", "p99_ms"))])
    widths = [max(len(r[i]) for r in rows + [head]) for i in range(len(head))]

    def show(cells):
        print("  ".join(c.ljust(w) if i == 0 else c.rjust(w)
                        for i, (c, w) in enumerate(zip(cells, widths))))

    print()
    show(head)
    print("  ".join("-" * w for w in widths))
    for row in rows:
        show(row)

    def find(prefix, connections=10):
        """The run of the first scenario whose name starts with `prefix`, at that many
        connections (else at the most connections measured)."""
        named = [(c, run) for (name, c), run in runs.items() if name.startswith(prefix)]
        exact = [run for c, run in named if c == connections]
        if exact:
            return exact[0]
        return max(named, key=lambda item: item[0])[1] if named else {}

    def ratio_line(label, run, target, goal):
        ours, ref = get(run, "garolan", "req_s"), get(run, target, "req_s")
        if ours is None or not ref:
            print(f"  {label} : non mesuré")
            return
        verdict = "atteint" if ours / ref >= goal else "NON atteint"
        print(f"  {label} : {100 * ours / ref:.0f} % (objectif ≥ {100 * goal:.0f} %) -> {verdict}")

    print()
    print("Objectifs et comparaisons (information, sans effet sur le code de sortie) :")
    ratio_line("info, nous / nginx une requête par connexion", find("info"), "nginx_close", 0.6)
    for size in ("1000", "10000"):
        run = find(f"snapshot {size}")
        ratio_line(f"snapshot {size}, nous / nginx keep-alive", run, "nginx_ka", 0.5)
        ratio_line(f"snapshot {size}, nous / nginx une requête par connexion", run,
                   "nginx_close", 0.5)
    quiet = find("info")
    for prefix in ("info, lecteur lent", "info, slowloris"):
        run = find(prefix)
        p99, calm = get(run, "garolan", "p99_ms"), get(quiet, "garolan", "p99_ms")
        if p99 is None:
            print(f"  {prefix} : non mesuré")
            continue
        if not run["garolan"]["requetes"]:
            print(f"  {prefix} : aucune réponse pendant la mesure")
            continue
        errors = {k: v for k, v in run["garolan"]["erreurs"].items() if v}
        print(f"  {prefix} : p99 {p99:.2f} ms (sans client hostile : {fmt_ms(calm)}), "
              f"{fmt_rate(get(run, 'garolan', 'req_s'))} req/s"
              + (f", erreurs {errors}" if errors else ", sans erreur"))
    durable, deferred = {}, {}
    for (name, c), run in runs.items():
        if name.startswith("mutate") and "différée" in name:
            deferred[c] = run
        elif name.startswith("mutate"):
            durable[c] = run
    for c in sorted(set(durable) | set(deferred)):
        a, b = durable.get(c, {}), deferred.get(c, {})
        print(f"  mutate à {c} conn. : après écriture (groupée) {fmt_rate(get(a, 'garolan', 'req_s'))}"
              f" req/s, p99 {fmt_ms(get(a, 'garolan', 'p99_ms'))} ; écriture différée "
              f"{fmt_rate(get(b, 'garolan', 'req_s'))} req/s, p99 {fmt_ms(get(b, 'garolan', 'p99_ms'))}")
    if problems:
        print()
        print("Erreurs relevées par wrk :")
        for problem in problems:
            print("  " + problem)


def main(argv):
    command = argv[1] if len(argv) > 1 else ""
    if command == "instantane" and len(argv) == 4:
        with open(argv[3], "w", encoding="utf-8") as f:
            json.dump(snapshot(int(argv[2])), f, ensure_ascii=False, separators=(",", ":"))
    elif command == "pin":
        print(PIN_HASH)
    elif command == "port":
        print(free_port())
    elif command == "champ" and len(argv) == 4:
        print(field(argv[2], argv[3]))
    elif command == "occupation":
        print(f"{busy_percent():.0f}")
    elif command == "tableau" and len(argv) == 3:
        table(argv[2])
    elif command == "lecteur-lent" and len(argv) == 5:
        slow_reader(int(argv[2]), argv[3], int(argv[4]))
    elif command == "slowloris" and len(argv) == 5:
        slowloris(int(argv[2]), int(argv[3]), float(argv[4]))
    else:
        sys.stderr.write("usage: outil.py instantane N FICHIER | pin | port | champ FICHIER NOM"
                         " | occupation | tableau RESULTATS | lecteur-lent PORT JETON OCTETS/S"
                         " | slowloris PORT CONNEXIONS SECONDES\n")
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
