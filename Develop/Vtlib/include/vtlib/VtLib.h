#pragma once
// The video-telephony layer's C interface, loaded at run time from the program folder.
// It does call control only (no media): circuit-switched video calls placed, taken
// and ended with AT commands on the modem's dial-up port, and the port's answers and
// notices handed to the registered handler as messages. The handler runs on the
// layer's own thread; data, when given, is a NUL-terminated line of at most
// VT_MAX_LINE bytes (the modem's line and a carriage return).
//
// The layer reads the port itself but never writes to it on its own: each command is
// handed to the host's writer, which runs it on the thread that owns the modem's
// session, in the order handed over, behind the exchanges queued there.
#include <cstdint>

extern "C" {

typedef unsigned long (*VtMessageHandler)(unsigned long message, unsigned char *data, void *context);

// One command for the port, owned by the layer until it is run or dropped.
typedef struct VtPortWrite VtPortWrite;
// Writes the command to the port (run != 0) or drops it unwritten (run == 0), and
// frees it either way. Takes no lock of the layer: safe on any thread.
typedef void (*VtPortWriteRun)(VtPortWrite *write, int run);
// The host's writer: 0 when the write is queued, and the host then calls run exactly
// once; any other value refuses it (the modem's session has ended) and the layer
// drops it itself. Called with the layer's lock held: it must only queue.
typedef int (*VtPortWriter)(VtPortWrite *write, VtPortWriteRun run, void *context);

// The layer's messages.
enum VtMessage : unsigned long {
    VT_MSG_CLOSED = 0x00020013,          // the connected call ended (far end or line)
    VT_MSG_RING = 0x00070003,            // data: "+CRING: <type>\r"
    VT_MSG_CONNECTED = 0x00070005,       // the call is up
    VT_MSG_REMOTE_REJECT = 0x1007001C,   // BUSY
    VT_MSG_NO_ANSWER = 0x1007001D,       // NO ANSWER
    VT_MSG_ALERT = 0x1007001E,           // the call is placed, the far end is alerted
    VT_MSG_REMOTE_CANCEL = 0x1007001F,   // NO CARRIER before the call was up
    VT_MSG_OPEN_FAILED = 0x80070018,     // the port cannot be opened
    VT_MSG_ANSWER_FAILED = 0x80070019,   // ATA refused
    VT_MSG_LOCAL_CANCEL = 0x8007001A,    // our own hang-up went through
    VT_MSG_CLIP = 0x8007001B,            // data: "+CLIP: \"<number>\",<type>\r"
    VT_MSG_CALL_FAILED = 0xC007000F,     // bearer or dial refused (ERROR), bad number
};

enum { VT_MAX_LINE = 256 };

// The handler, the writer and their context; messages go nowhere and no command
// reaches the port before this is called (an operation that needs one then fails).
int H324M_Open(VtMessageHandler handler, VtPortWriter writer, void *context);
// Opens the modem port (logical name, e.g. "/dev/modemttyUSB0") and listens for calls.
int H324M_ListenForCall(const char *port);
// Kept for the video device; nothing to update without media.
int H324M_UpDateVideoDev(void *device, int *flags);
// Stops listening: the port is closed (a call that is up is hung up first).
int H324M_HideVideoCall(void);
int H324M_MakeCall(const char *number, const char *port);
int H324M_AnswerCall(const char *port);
int H324M_HangUp(void);

// The entry points' types, for a loader that resolves them by name.
typedef int (*H324M_Open_t)(VtMessageHandler, VtPortWriter, void *);
typedef int (*H324M_ListenForCall_t)(const char *);
typedef int (*H324M_UpDateVideoDev_t)(void *, int *);
typedef int (*H324M_HideVideoCall_t)(void);
typedef int (*H324M_MakeCall_t)(const char *, const char *);
typedef int (*H324M_AnswerCall_t)(const char *);
typedef int (*H324M_HangUp_t)(void);
}
