#pragma once
// Long adapter work as a chain of jobs on the device's worker: each step runs
// as one job, and the next is posted from its completion, so a request sent
// meanwhile waits for one step at most. A step answers what comes next; the
// chain's end runs once, on the worker (or on the thread that cancelled it),
// and never talks to the modem.
#include <functional>
#include <memory>
#include <string>

class IRaxDevice;

enum class ChainStep {
    Next,  // post the next step now
    Later, // post the next step after the chain's pause (another long operation holds the modem)
    Done,  // the work is complete
    Stop,  // the work was ended (a Close, a later start): nothing to hand over
};

struct WorkerChain {
    std::string name;
    int pauseMs = 1000; // before a step that said Later (scaled by the adapter's timing)
    std::function<ChainStep()> step;
    // completed: a step said Done; false when one said Stop or the worker
    // ended the chain (the device shut down).
    std::function<void(bool completed)> ended;
};

// Posts the chain's first step; false (and ended never called) when the device
// takes no request.
bool PostWorkerChain(IRaxDevice& device, std::shared_ptr<WorkerChain> chain, int delayMs = 0);
