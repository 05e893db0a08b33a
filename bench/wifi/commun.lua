-- Shared by the wrk scripts: the bearer token and one machine-readable result line.
local commun = {}

function commun.entetes()
  local entetes = {}
  local jeton = os.getenv("JETON")
  if jeton and jeton ~= "" then entetes["Authorization"] = "Bearer " .. jeton end
  return entetes
end

-- charge.sh reads this line; wrk's own text above it stays for a human reading the raw output.
function commun.done(summary, latency, requests)
  local secondes = summary.duration / 1e6
  local e = summary.errors
  io.write(string.format(
    'RESULTAT {"req_s":%.2f,"p50_ms":%.3f,"p99_ms":%.3f,"max_ms":%.3f,"requetes":%d,' ..
    '"octets":%d,"duree_s":%.3f,"erreurs":{"connexion":%d,"lecture":%d,"ecriture":%d,' ..
    '"statut_non_2xx":%d,"delai":%d}}\n',
    summary.requests / secondes, latency:percentile(50) / 1000, latency:percentile(99) / 1000,
    latency.max / 1000, summary.requests, summary.bytes, secondes,
    e.connect, e.read, e.write, e.status, e.timeout))
end

return commun
