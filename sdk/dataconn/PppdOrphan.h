#pragma once
// The pppd this SDK started is noted in "/var/run/pemdash-pppd.pid" while it
// runs. A process killed while connected leaves its pppd (and ppp0) behind;
// the note tells that pppd from anyone else's, so the next process ends it
// before it dials instead of taking the old link for its own.
#include <chrono>
#include <sys/types.h>

namespace pem::dataconn {

inline constexpr const char* kOwnPppdNoteFile = "/var/run/pemdash-pppd.pid";

void notePppdStarted(pid_t pid);
void notePppdEnded();

// Ends the noted pppd when it still runs as the pppd program: SIGTERM, after
// `grace` SIGKILL. Then its link marker, its pid file and the note go. True
// when a pppd was ended. Called only while no session of this process runs
// (the note of a session of its own is gone when its dial-up object is).
bool endOrphanPppd(std::chrono::milliseconds grace);

} // namespace pem::dataconn
