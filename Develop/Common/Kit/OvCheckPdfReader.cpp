/*
 * Hands out the address of one statically stored instance.
 */
#include "OvCheckPdfReader.h"

OvCheckPdfReader OvCheckPdfReader::m_checkPdfReader;

OvCheckPdfReader *OvCheckPdfReader::getInstance()
{
    return &m_checkPdfReader;
}
