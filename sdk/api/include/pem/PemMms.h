#ifndef PEM_PEMMMS_H
#define PEM_PEMMMS_H

/* PemMms.so: the MMS build of the SDK.
 *
 * The host program that loads PemMms supplies the message being composed and
 * two text conversions under the names below, defined in its global scope
 * (an executable linked with -rdynamic, or a library loaded RTLD_GLOBAL).
 * PemMms looks them up at run time, so it loads in any host; without them
 * the composer answers failure and text that needs them is not converted.
 *
 * Wide text is an array of 32-bit characters (wchar_t here) ending with 0. */
#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#include "pem/PemTypes.h"

PEM_BEGIN_C

/* Code pages the MMS code asks the host for. */
#define PEM_MMS_CP_LOCAL 0u
#define PEM_MMS_CP_UTF8 65001u

/* MultiByteToWideChar(codePage, flags, bytes, byteCount, wide, wideCount):
 * byteCount -1 means "up to and including the terminating 0". Returns the
 * number of wide characters written, or needed when wide is null; 0 on failure. */
typedef int (*PemMmsMultiByteToWideCharFn)(uint32_t codePage, uint32_t flags, const char* bytes,
                                           int byteCount, wchar_t* wide, int wideCount);
/* WideCharToMultiByte(codePage, flags, wide, wideCount, bytes, byteCount,
 * defaultChar, usedDefault): returns octets written, or needed when bytes is null. */
typedef int (*PemMmsWideCharToMultiByteFn)(uint32_t codePage, uint32_t flags, const wchar_t* wide,
                                           int wideCount, char* bytes, int byteCount,
                                           const char* defaultChar, int* usedDefault);

/* ---- Message records ----------------------------------------------------
 * One packed layout per kind (no space between fields). A record owns every
 * text and body it holds (malloc'd; released by fnMMS_FreeMessageMem). Texts
 * are narrow except the subject, which is wide text. */
typedef enum MmsMessageKind {
    MMS_KIND_SEND_REQUEST = 1,
    MMS_KIND_SEND_CONF = 2,
    MMS_KIND_NOTIFICATION = 3,
    MMS_KIND_RETRIEVE_CONF = 4,
    MMS_KIND_DELIVERY_REPORT = 5,
    MMS_KIND_NOTIFY_RESP = 6,
    MMS_KIND_ACKNOWLEDGE = 7
} MmsMessageKind;

#pragma pack(push, 1)

/* Kind 1: a message to send. */
typedef struct MmsSendRequest {
    int32_t deliveryReport; /* non-zero: requested */
    int32_t readReport;     /* non-zero: requested */
    int32_t senderVisible;  /* non-zero: show the sender (initially 1) */
    char* transactionId;
    char* to;
    char* cc;
    char* bcc;
    wchar_t* subject;
    uint8_t* body; /* the encoded content, from its Content-Type header on */
    int32_t expiry;        /* relative seconds; 0 or less: none */
    int32_t deliveryTime;  /* seconds; 0 or less: none */
    uint16_t deliveryTimeRelative; /* low octet non-zero: relative */
    int32_t bodyLength;
} MmsSendRequest;

/* Kind 2: the centre's answer to a send. */
typedef struct MmsSendConf {
    uint8_t messageType;
    uint8_t version;
    uint8_t responseStatus;
    uint8_t reserved;
    char* transactionId;
    char* responseText;
    char* messageId;
} MmsSendConf;

/* Kind 3: a notification; MMSPushInfo adds the push SMS's time stamp. */
typedef struct MMSPushInfo {
    uint8_t messageClass; /* 0x80 personal, 0x81 advertisement, 0x82 informational, 0x83 auto */
    uint8_t expiryToken;  /* 0x80 absolute, 0x81 relative */
    uint32_t messageSize;
    uint32_t expiry;
    char* transactionId;
    char* from;
    wchar_t* subject;
    char* contentLocation;
    int32_t year;
    int32_t month;
    int32_t day;
    int32_t hour;
    int32_t minute;
    int32_t second;
    int32_t timeZone;
} MMSPushInfo;

/* Kind 4: a downloaded message. */
typedef struct MmsRetrieveConf {
    int32_t deliveryReport; /* 1 yes, 0 no */
    int32_t readReport;     /* 1 yes, 0 no */
    uint16_t messageClass;  /* the raw octet */
    uint16_t priority;      /* the raw octet */
    uint32_t date;          /* seconds since 1970 */
    int32_t bodyLength;
    uint8_t* body;          /* copy of the PDU from its Content-Type header on */
    char* transactionId;
    char* messageId;
    char* from;
    char* to;
    char* cc;
    wchar_t* subject;
} MmsRetrieveConf;

/* Kind 5: a delivery report. */
typedef struct MmsDeliveryReport {
    uint32_t status; /* the raw X-Mms-Status octet */
    char* messageId;
    char* to;
    uint32_t date;
} MmsDeliveryReport;

/* Kinds 6 and 7: notification response and acknowledgement. */
typedef struct MmsNotifyResp {
    uint8_t messageType; /* 0x83 */
    uint8_t version;     /* 0x90 */
    uint8_t reserved[2];
    char* text;
} MmsNotifyResp;

typedef struct MmsAcknowledge {
    uint8_t messageType; /* 0x85 */
    uint8_t version;     /* 0x90 */
    uint8_t reserved[2];
    char* text;
} MmsAcknowledge;

#pragma pack(pop)

/* ---- Message content ----------------------------------------------------- */

/* One part of a message, in message order. */
typedef struct MmsMediaPart {
    char* location;  /* file name (Content-Location) */
    char* contentId; /* without angle brackets (received parts) */
    char* name;      /* Name parameter (received parts) */
    uint8_t* data;   /* received parts: points into the received body */
    int32_t dataLength;
    int32_t charset; /* IANA MIBenum */
    uint8_t hasCharset;
    uint8_t referenced; /* set when the presentation refers to the part */
    char* contentType;
    struct MmsMediaPart* next;
} MmsMediaPart;

typedef struct MmsSmilPart {
    char* contentType;
    uint8_t* data;
    int32_t dataLength;
} MmsSmilPart;

typedef struct MmsContent {
    MmsSmilPart* smil;   /* or none */
    MmsMediaPart* parts; /* first part or none */
} MmsContent;

/* ---- The message the host composes --------------------------------------
 * The host defines the object `tCPS_NewMessage` and the functions
 * CPSInitNewMMStruct, CPSCheckNewMMStruct, CPSClearSlideStruct and
 * CPSClearAttachment; the composer reads and writes the object in place. */
#define PEM_MMS_MAX_SLIDES 40
#define PEM_MMS_MAX_ATTACHMENTS 40

typedef struct tCPS_Slide {
    uint8_t hasImage;
    uint8_t hasText;
    uint8_t hasAudio;
    uint8_t hasVideo;
    uint8_t* imageData;
    char* imageType;
    int32_t imageLength;
    int32_t imageBegin; /* ms */
    int32_t imageEnd;
    wchar_t* text;
    int32_t textLength; /* characters */
    int32_t textBegin;
    int32_t textEnd;
    uint8_t* audioData;
    int32_t audioLength;
    char* audioType;
    int32_t audioBegin;
    int32_t audioEnd;
    uint8_t* videoData;
    int32_t videoLength;
    char* videoType;
    int32_t videoBegin;
    int32_t videoEnd;
    int32_t hasBackgroundColor;
    uint32_t backgroundColor; /* 0xRRGGBB */
    int32_t hasTextColor;
    uint32_t textColor;
} tCPS_Slide;

typedef struct tCPS_Attachment {
    uint8_t* data;
    void* reserved;
    char* contentType;
    int32_t length;
} tCPS_Attachment;

typedef struct tCPS_NewMessageStruct {
    int32_t first;  /* emptying sets 0 */
    int32_t second; /* emptying sets 1 */
    int32_t currentSlide;
    int32_t slidePresent[PEM_MMS_MAX_SLIDES];
    int32_t slideDuration[PEM_MMS_MAX_SLIDES]; /* ms */
    tCPS_Slide* slides[PEM_MMS_MAX_SLIDES];
    int32_t attachmentCount;
    tCPS_Attachment* attachments[PEM_MMS_MAX_ATTACHMENTS];
} tCPS_NewMessageStruct;

typedef int (*PemMmsCpsInitFn)(void);
typedef int (*PemMmsCpsCheckFn)(void);
typedef void (*PemMmsCpsClearSlideFn)(tCPS_Slide* slide);
typedef void (*PemMmsCpsClearAttachmentFn)(tCPS_Attachment* attachment);

/* ---- The presentation view of a received message -------------------------
 * Built by fnPAR_SmilParserEntry, valid until fnPAR_SmilFree. Texts are owned
 * by the view; element and attachment data point into the received body. */
typedef struct tSMIL_Region {
    char* id;
    int32_t left, top, width, height;
    char* fit;
    struct tSMIL_Region* next;
} tSMIL_Region;

typedef struct tSMIL_Text {
    wchar_t* text;
    char* alt;
    int32_t begin, end; /* ms */
    int32_t unused;
    int32_t x, y, width, height;
    struct tSMIL_Text* next;
} tSMIL_Text;

typedef struct tSMIL_Image {
    uint8_t* data;
    char* contentType;
    char* alt;
    char* name;
    int32_t size;
    int32_t begin, end, x, y, width, height;
    struct tSMIL_Image* next;
} tSMIL_Image;

typedef struct tSMIL_Audio {
    uint8_t* data;
    char* contentType;
    char* alt;
    char* name;
    int32_t size;
    int32_t begin, end;
    struct tSMIL_Audio* next;
} tSMIL_Audio;

typedef struct tSMIL_Video {
    uint8_t* data;
    char* contentType;
    char* alt;
    int32_t size;
    int32_t begin, end, x, y, width, height;
    struct tSMIL_Video* next;
} tSMIL_Video;

typedef struct tSMIL_Par {
    int32_t duration; /* ms */
    tSMIL_Text* texts;
    tSMIL_Image* images;
    tSMIL_Audio* audios;
    tSMIL_Video* videos;
    struct tSMIL_Par* next;
    struct tSMIL_Par* previous;
    int32_t hasBackgroundColor;
    uint32_t backgroundColor;
    int32_t hasTextColor;
    uint32_t textColor;
} tSMIL_Par;

typedef struct tSMIL_Attachment {
    uint8_t* data;
    char* name;
    char* contentType;
    char* alt;
    int32_t size;
    struct tSMIL_Attachment* previous;
    struct tSMIL_Attachment* next;
} tSMIL_Attachment;

typedef struct tSMIL_ViewStruct {
    int32_t rootWidth;
    int32_t rootHeight;
    tSMIL_Region* regions;
    tSMIL_Par* slides;
    tSMIL_Par* currentSlide;
    tSMIL_Attachment* attachments;
    int32_t hasBackgroundColor;
    uint32_t backgroundColor;
} tSMIL_ViewStruct;

/* ---- Exported MMS operations ---------------------------------------------
 * Each operation loads "Wapcore.so" by its bare name (the dynamic loader's
 * search path decides where it is found), binds its entry points, and
 * unloads it at the end; a missing library or entry point fails the
 * operation cleanly. The four KV_MMS_ entry points block until their
 * operation ends and are serialised by a lock of the process. Every result:
 * 0 success, 1 failure. */

/* The host's settings, read in place: the first three texts are the MMS
 * centre URL, the WAP proxy host (name or dotted address; none or "" for no
 * proxy) and its port as decimal text. The rest are the host's own. */
#pragma pack(push, 1)
typedef struct MMSSetting {
    char* sMMSCenter;
    char* sWAPAddress;
    char* sWAPPort;
    char* hostTexts[4];
    uint8_t hostFields[30];
    char* hostTexts2[2];
    uint8_t hostTail[4];
} MMSSetting;
#pragma pack(pop)

/* A push in several SMS is stored one SMS per file. The character before
 * ".mms" counts the parts in hexadecimal, 0 to f: "push0.mms" is followed by
 * "push1.mms", ..., "push9.mms", "pusha.mms", up to "pushf.mms". The next
 * name always has the length of the one before. */
#define PEM_MMS_PUSH_SUFFIX ".mms"

/* The subject buffer KV_MMS_DownloadMms fills: UTF-8, terminated, cut at a
 * character boundary to fit these many octets with its terminator. */
#define PEM_MMS_SUBJECT_SIZE 512

/* Reads the push in the file fileName (hexadecimal text of the SMS as the
 * modem delivers it in PDU mode; trailing line ends are ignored) and, for a
 * push in several SMS, in the files of its further parts; fileName ends
 * holding the name of the last part read. kind gets 1 for a notification,
 * whose fields (texts malloc'd, the host frees them) fill pushInfo, or 3
 * for a delivery report (pushInfo untouched). */
PEM_EXPORT int32_t KV_MMS_PushParse(char* fileName, MMSPushInfo* pushInfo, int32_t* kind);
/* Downloads the MMS pushInfo announces through the WAP proxy of settings
 * into the file fileName (the whole m-retrieve-conf PDU), acknowledges it to
 * the MMS centre through the same proxy, and copies its Subject into
 * subject (PEM_MMS_SUBJECT_SIZE octets). Messages above 307200 octets are
 * refused before any network work. */
PEM_EXPORT int32_t KV_MMS_DownloadMms(const MMSSetting* settings, const MMSPushInfo* pushInfo, const char* fileName,
                                      char* subject);
/* Sends request (its To, subject and body; a new transaction id is written
 * into it, a copy the record owns) to the MMS centre of settings through its
 * WAP proxy. 0 when the centre accepted the message. request and settings
 * become the current ones, which MMS_SendC_Freepara releases. */
PEM_EXPORT int32_t KV_MMS_SendMms(MmsSendRequest* request, MMSSetting* settings);
/* Defers a notified message: posts an m-notifyresp-ind (status deferred) for
 * transactionId to mmscUrl, through the WAP proxy of the settings last given
 * to a download or send (directly before any). 0 when the centre answered
 * 2xx, 1 otherwise. */
PEM_EXPORT int32_t KV_MMS_SendNotifyRecvOK(const char* transactionId, const char* mmscUrl);

/* A new current send request with its initial values and all-zero
 * settings. 0. */
PEM_EXPORT int32_t MMS_SendC_Inipara(void);
/* Releases the current request with its texts and the current settings with
 * their nine texts (all malloc'd). 0. */
PEM_EXPORT int32_t MMS_SendC_Freepara(void);
/* 0 when Wapcore.so loads and has every entry point a download binds, 1
 * otherwise. */
PEM_EXPORT int32_t MMS_Recv_LoadDLL_OrgFun(void);
/* The subject of the last downloaded MMS (owned by PemMms, valid until the
 * next download), or none. */
PEM_EXPORT const wchar_t* GetSubject(void);
/* The transaction id the last send wrote. */
PEM_EXPORT extern char cTransactionID[128];
/* Download size caps (the sixth, 307200, is in force), and two tables the
 * host may read. */
PEM_EXPORT extern const int32_t MmsRecvMaxsizeMap[6];
PEM_EXPORT extern const int32_t MmsRecvAnonymous[3];
PEM_EXPORT extern const int32_t MmsAllowDeliverRPMap[2];

/* ---- Composing and viewing -----------------------------------------------
 * (Hidden from the library's own sources, whose C++ functions carry the
 * same names.)
 * fnCPS_NewMms opens a composition of the host's tCPS_NewMessage (0, -2
 * while one is open, -1 without a composing host, else the host's error);
 * fnCPS_GetMmsContentPdu gives the encoded body for a send request (malloc;
 * length 0 when encoding failed, none when nothing could be built);
 * fnCPS_Quit empties the message and closes the composition.
 * fnPAR_SmilParserEntry builds the view of a received body (an
 * m-retrieve-conf's, from its Content-Type on): 1 built, 0 not; the view
 * (fnPAR_GetSmilView) stays valid until fnPAR_SmilFree. */
#ifndef PEM_MMS_CODEC_SOURCES
PEM_EXPORT int32_t fnCPS_NewMms(void);
PEM_EXPORT void fnCPS_GoToOneSlide(int32_t index);
PEM_EXPORT uint8_t* fnCPS_GetMmsContentPdu(int32_t* length);
PEM_EXPORT void fnCPS_Quit(void);
PEM_EXPORT int32_t fnPAR_SmilParserEntry(const uint8_t* body, int32_t length);
PEM_EXPORT void fnPAR_SmilFree(void);
PEM_EXPORT const tSMIL_ViewStruct* fnPAR_GetSmilView(void);
#endif

PEM_END_C

#endif
