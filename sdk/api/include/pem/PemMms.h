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

PEM_END_C

#endif
