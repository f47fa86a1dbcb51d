#pragma once
// Interfaces of the message, phonebook, voice, USSD, toolkit, MMS and codec
// functors.
#include "Interface/IRaxComponent.h"

class ICodecFunctor : public IAbstractTeleFunctor {};
class ISmsFunctor : public IAbstractTeleFunctor {};
class IPbFunctor : public IAbstractTeleFunctor {};
class IVoiceFunctor : public IAbstractTeleFunctor {};
class IUssdFunctor : public IAbstractTeleFunctor {};
class IStkFunctor : public IAbstractTeleFunctor {};
class IMmsFunctor : public IAbstractTeleFunctor {};
class IProcessURCFunctor : public IAbstractTeleFunctor {};
