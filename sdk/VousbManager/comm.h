#pragma once
// The modem's voice port ("/dev/voicettyUSB<n>"): raw 115200 tty carrying
// the call audio. One port per process; the play thread reads while the send
// thread writes, and the port is opened and closed while neither runs.
namespace vousb {

// Opens the port by its logical name (mapped under PEM_SYSROOT) and
// configures it like the modem's other ports. 1 opened, 0 failed.
int OpenDevice(const char* path);
// Waits at most 5 ms for data, then reads up to size bytes. The count read,
// or 0 when nothing came, the read failed or no port is open.
int ReadDataFromDevice(void* buffer, int size);
// Writes one frame to the port (WriteFrame). 1 when the whole frame went
// out, else 0.
int WriteDataToDevice(const void* data, int length);
// Writes a whole frame to a non-blocking descriptor: waits at most 100 ms
// for it to take the first bytes (else nothing is written), then finishes
// the frame within 1 s. 1 when all of it went out, else 0.
int WriteFrame(int fd, const void* data, int length);
// 1 when a port was open and is now closed, else 0.
int CloseDevice();

} // namespace vousb
