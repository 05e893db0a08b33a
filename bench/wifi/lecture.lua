-- GET of the URL given to wrk, with the bearer token from JETON when there is one.
local ici = debug.getinfo(1, "S").source:match("^@(.*/)") or "./"
local commun = dofile(ici .. "commun.lua")

for nom, valeur in pairs(commun.entetes()) do wrk.headers[nom] = valeur end
done = commun.done
