-- POST /api/wifi/mutate: every request is a new operation (op_uuid built from the run, the wrk
-- thread and a counter, so no request is ever answered as an idempotent replay), alternately
-- updating a record of the published snapshot and creating a new one.
local ici = debug.getinfo(1, "S").source:match("^@(.*/)") or "./"
local commun = dofile(ici .. "commun.lua")

local fiches = tonumber(os.getenv("FICHES") or "1000")
local tour = tonumber(os.getenv("TOUR") or "0")
local prochain_fil = 0

function setup(thread)
  thread:set("fil", prochain_fil)
  prochain_fil = prochain_fil + 1
end

local compteur = 0
local entetes

function init(args)
  entetes = commun.entetes()
  entetes["Content-Type"] = "application/json"
end

local clients = { "Moussa Traoré", "Awa Ouédraogo", "Issa Sawadogo", "Fatou Kaboré" }
local vehicules = { "Toyota Corolla", "Peugeot 406", "Nissan Hilux", "Renault Clio" }

function request()
  compteur = compteur + 1
  local operation = string.format("%08x-%04x-4000-8000-%012x", tour, fil, compteur)
  local id
  if compteur % 2 == 0 then
    -- Same numbering as the snapshot generator (outil.py record_id).
    local index = (compteur * 7919 + fil * 104729) % fiches
    id = string.format("00000000-0000-4000-8000-%012d", index)
  else
    id = string.format("%08x-%04x-4000-9000-%012x", tour, fil, compteur)
  end
  local main_oeuvre = 5000 + (compteur % 20) * 1000
  local pieces = 7500 + (compteur % 30) * 500
  local corps = string.format(
    '{"op_uuid":"%s","type":"upsert","table":"ordres_reparation","record":{"id":"%s",' ..
    '"est_exemple":false,"numero_fiche":"OR-%06d","date_entree":"12/03/2026",' ..
    '"client":"%s","telephone":"+226 70 00 %02d %02d","immatriculation":"11 AB %04d",' ..
    '"marque_modele":"%s","kilometrage":%d,"travaux":"Vidange + filtre à huile",' ..
    '"montant_main_oeuvre":%d,"montant_pieces":%d,"total":%d,"statut":"en_cours"}}',
    operation, id, compteur % 1000000, clients[compteur % #clients + 1],
    compteur % 100, fil % 100, compteur % 10000, vehicules[fil % #vehicules + 1],
    40000 + compteur, main_oeuvre, pieces, main_oeuvre + pieces)
  return wrk.format("POST", nil, entetes, corps)
end

done = commun.done
