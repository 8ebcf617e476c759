#pragma once

// The engine's start and stop: one sequence for the game, the Android host,
// the tests and the benchmarks, so that none of them starts or ends it
// differently.

namespace engine {

class Backend;

/// Makes the director, whose context is current from then on: nodes,
/// textures and services can be made after it. Safe to call again.
void startEngine();

/// Hands an initialised backend to the engine: the director draws with it and
/// takes its input, and sounds play on its audio device. Starts the engine
/// first if nothing has.
void attachBackend(Backend& backend);

/// Ends in the order in which nothing outlives what it points to: stops the
/// HTTP worker and drops its undelivered requests (which may hold scenes),
/// drops every scene and all scheduled work and forgets the backend, releases
/// the cached textures, sprite frames and fonts (the backend frees their
/// pictures itself), detaches the audio device and shuts the backend down.
/// The engine can be given a backend again afterwards.
void stopEngine(Backend& backend);

}  // namespace engine
