// grumbo --simulate: simulated plays of one stage or of all, in parallel processes, reported as a table and CSV.
#pragma once

#include <functional>
#include <string>

#include "host/Simulator.h"

struct SimulateRequest {
    std::string stages; // a stage number or "all"
    Simulator::Settings settings;
    std::string playerName = "greedy";
    int jobs = 0;        // parallel processes; 0 = one per core
    std::string out;     // CSV file; empty for none
    std::string assets;  // passed on to the worker processes
    std::string dataDir; // the writable directory; workers get directories inside it
    std::string content; // content files the stages come from instead of the built data.db; "" for none
};

// Calls `launch` (display, sheets, game database), plays the stages and prints the table; answers the exit code.
int runSimulate(const SimulateRequest& request, const std::function<void()>& launch);
