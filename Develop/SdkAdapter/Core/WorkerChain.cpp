/*
 * Runs a WorkerChain as one device request per step, with each step's answer carried in a shared
 * ChainStep from the job to its completion, which posts the next step or ends the chain. Both
 * lambdas hold the chain's shared_ptr, which keeps it alive between steps.
 */
#include "Core/WorkerChain.h"

#include "Core/AdapterTiming.h"
#include "Interface/IAbstractDevice.h"

bool PostWorkerChain(IRaxDevice& device, std::shared_ptr<WorkerChain> chain, int delayMs)
{
    auto next = std::make_shared<ChainStep>(ChainStep::Stop);
    IRaxDevice* owner = &device; // the worker is joined before its device goes
    auto job = [chain, next] {
        *next = chain->step();
        return 0;
    };
    auto done = [owner, chain, next](int result) {
        const bool ran = result == 0;
        if (ran && (*next == ChainStep::Next || *next == ChainStep::Later)) {
            const int pause =
                *next == ChainStep::Later ? static_cast<int>(adapter_timing::Wait(chain->pauseMs).count()) : 0;
            // A repost that is refused gets no completion of its own, so the chain is ended here.
            if (PostWorkerChain(*owner, chain, pause)) return;
            chain->ended(false);
            return;
        }
        chain->ended(ran && *next == ChainStep::Done);
    };
    if (delayMs > 0) return device.RequestAfter(chain->name, delayMs, std::move(job), std::move(done));
    return device.Request(chain->name, std::move(job), std::move(done));
}
