#pragma once
// The MMS code's pauses between polls and steps. Their lengths are given in
// seconds' thousandths of the real clock; PEM_MMS_SECOND_MS (read at each
// wait) shortens a second for tests.
namespace pem::mms {

class Deadline;

void mmsWait(int milliseconds);
// The same pause, cut short where the deadline falls.
void mmsWaitWithin(int milliseconds, const Deadline& deadline);

} // namespace pem::mms
