# Sources of the rules model (standard library only), relative to game/.
set(QUORVEL_RULES_SOURCES
)
