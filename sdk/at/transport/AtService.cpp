// The service layer of the AT transport, and the C functions of both layers.
#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "at/AtTable.h"
#include "at/transport/AtChannel.h"
#include "at/transport/AtRequestTask.h"
#include "at/transport/AtTimeouts.h"
#include "at/transport/AtTransaction.h"
#include "at/transport/AtTransport.h"
#include "at/transport/AtTransportTiming.h"
#include "at/transport/ChannelLock.h"
#include "at/transport/RetryWatch.h"
#include "at/transport/UrcQueue.h"
#include "at/urc/AtUrcBinding.h"
#include "pem/PemErrors.h"

namespace {

using pem::at::AtChannel;
using pem::at::AtRequestTask;

constexpr std::size_t kPortNameLimit = 1024;

// Opening and closing, one at a time. Transactions never take it, so a
// handler that runs a transaction cannot block a close that waits for it.
std::mutex g_lifecycleMutex;
// Set from the moment a service is opened (named) until it is closed; read
// on every transaction, so a flag rather than the name under a lock.
std::atomic<bool> g_serviceNamed{false};
pem::at::TransactionControl g_control;

bool serviceNamed() { return g_serviceNamed.load(std::memory_order_acquire); }

void bindTables()
{
    AtUrc_BindHandlers();
    InitAtCmdTable(KivWcdma_AtCmdTable, KivWcdma_AtEndFlgTable, KivWcdma_AtCmdTableSize, KivWcdma_AtEndFlgTableSize);
}

// The channel lock held through ATCtl_GetSendMutex by this thread.
thread_local std::optional<pem::at::ChannelLock> t_heldLock;

} // namespace

int OpenAtService(const char* portName)
{
    if (portName == nullptr || std::strlen(portName) > kPortNameLimit) return PEM_ERROR_FALSE;
    std::lock_guard lock(g_lifecycleMutex);
    g_serviceNamed.store(portName[0] != 0, std::memory_order_release);
    if (ATCtl_OpenBKService(portName) != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    return AtRequestTask::instance().start() ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE;
}

std::uint64_t pem::at::cancelsSoFar() { return g_control.cancels.load(); }

int CloseAtService(void)
{
    std::lock_guard lock(g_lifecycleMutex);
    g_serviceNamed.store(false, std::memory_order_release);
    AtRequestTask::instance().stop();
    return ATCtl_CloseBKService();
}

int SendCmdToBack(AT_CMD_T* command, AT_RES_T* response, u32 timeOutSeconds)
{
    if (!serviceNamed() || command == nullptr) return PEM_ERROR_FALSE;
    return pem::at::runTransaction(*command, response, timeOutSeconds, g_control);
}

int SendCmdToBackNowait(AT_CMD_T* command)
{
    if (!serviceNamed() || command == nullptr) return PEM_ERROR_FALSE;
    command->semaphore = nullptr;
    command->response = nullptr;
    // In flight for its own time-out: a late answer is consumed, not taken
    // for the next command's.
    return pem::at::sendDetached(*command, AtCmd_GetTimeout(command->id, command->form));
}

int CancelSendCmd(void)
{
    g_control.cancels.fetch_add(1);
    AtChannel::instance().wake();
    pem::at::wakeRetryPauses();
    return PEM_ERROR_SUCCESS;
}

int RegisterUnsolicitadATCallBack(AT_UNSOLICITED_CALLBACK callback) { return ATCtl_RegUnsolicitadATCallBack(callback); }

int _ATTask_InsertReqTask(const AT_TASK_REQ_T* request)
{
    return request == nullptr ? 0 : AtRequestTask::instance().insert(*request);
}

u32 ATTask_GetTimeOut(void) { return AtRequestTask::instance().totalTimeOut(); }

int ATCtl_OpenBKService(const char* portName)
{
    if (portName == nullptr) return PEM_ERROR_FALSE;
    bindTables(); // on every opening, also when already open
    return AtChannel::instance().open(portName) == PEM_ERROR_SUCCESS ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE;
}

int ATCtl_CloseBKService(void) { return AtChannel::instance().close(); }

int ATCtl_SendCmd(const AT_CMD_T* command)
{
    if (command == nullptr) return PEM_ERROR_FALSE;
    // The caller holds the channel (ATCtl_GetSendMutex); the command stays in
    // flight, with the records it carries, for its time-out.
    const auto inFlight = pem::at::transportTiming().second * AtCmd_GetTimeout(command->id, command->form);
    const AtChannel::End end = AtChannel::instance().exchange(*command, nullptr, AtChannel::Clock::now() + inFlight,
                                                              {}, true, inFlight);
    if (end == AtChannel::End::Written) return PEM_ERROR_SUCCESS;
    return end == AtChannel::End::BadCommand ? PEM_ERROR_BK_FAIL : PEM_ERROR_FALSE;
}

s32 ATCtl_OnReceiveData(const char* bytes, s32 length) { return AtChannel::instance().receive(bytes, length); }

int ATCtl_GetSendMutex(void)
{
    if (t_heldLock) return PEM_ERROR_FALSE; // not recursive
    t_heldLock = pem::at::ChannelLock::acquire(pem::at::kAtChannelLockPath, 4, pem::at::transportTiming().lockRetryPause);
    return t_heldLock ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE;
}

int ATCtl_ReleaseSendMutex(void)
{
    if (!t_heldLock) return PEM_ERROR_FALSE;
    t_heldLock.reset();
    return PEM_ERROR_SUCCESS;
}

int ATCtl_RegUnsolicitadATCallBack(AT_UNSOLICITED_CALLBACK callback)
{
    pem::at::UrcQueue::setCallback(callback);
    return PEM_ERROR_SUCCESS;
}

int ATCtl_RefreshAtPortService(void) { return PEM_ERROR_SUCCESS; }

void KV_OutputDebugStringHex(const char*, s32) {}
