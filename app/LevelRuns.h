// Playing one level file: headless (scripted input, state file, screenshot)
// or in a window driven by the mouse. Both return the process exit status.
#pragma once
#include <cstdint>
#include <string>

#include "app/CommandLine.h"

/// Frames a headless run adds after the last scripted event.
constexpr int kExtraFrames = 60;

/// Loads levelPath, feeds the input script, runs the frames, writes the state
/// file and the screenshot. 1 with a message on stderr when a file is bad.
int RunLevelHeadless(const Options& options, const std::string& levelPath);

/// Loads levelPath and plays it in a window in real time until it is closed.
int RunLevelWindow(const Options& options, const std::string& levelPath);

/// With no display the engine draws offscreen instead of opening a window; an
/// interactive run then says so and gives status 1 rather than run unseen.
int NoWindow();

struct InputScript;
/// Why a script's snapshots cannot be taken in a run of `frames` frames (no
/// --state-out to write them beside, or one past the last frame); empty when they can.
std::string SnapshotsRefused(const Options& options, const InputScript& script, long long frames);

/// `--level N` past the shipped levels: says how many ship; status 1.
int LevelNotShipped(int level);
/// The engine's random seed for a run: --seed, else 1 headless and the clock in a window.
std::uint64_t RunSeed(const Options& options);
