#pragma once
// Traces a point inside the calling function into the calling recorder: the function's
// own name ("Class::function"), then the text.
#include "OvCallingRecorder.h"

// "Class::function" out of a compiler signature (__PRETTY_FUNCTION__).
QString OvTracedFunctionName(const char *signature);

#define OV_TRACE_HERE(text) \
    OvCallingRecorder::WriteAccessLog(OvTracedFunctionName(__PRETTY_FUNCTION__) + (text), false)
