# Sources of the rules model (standard library only), relative to game/.
set(QUORVEL_RULES_SOURCES
  app/ExpInfo.cpp
  app/FinalScore.cpp
  play/GameMainModel.cpp
  play/GameMainModelClock.cpp
  play/GameMainModelPoints.cpp
  play/AutoPlayer.cpp
  play/AutoPlayerModelRunner.cpp
)
