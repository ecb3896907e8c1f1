// The engine tests' scripted loopback HTTP server, shared with the game's network tests for
// the reply shapes the stand-in server never sends (500, bodies that are not JSON, silence).
#include "engine/network/LoopbackHttpServer_support.cpp"
