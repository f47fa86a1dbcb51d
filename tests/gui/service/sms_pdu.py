"""PDUs for the SMS service tests, built and read by an independent coder (python3-gammu).

deliver NUMBER TEXT_UTF8_HEX CLASS: one SMS-DELIVER PDU a line (service centre field
first), as many as the text needs parts; CLASS -1 for none, 0 for a flash message.
decode PDU...: one line a PDU, tab-separated: number, text as UTF-8 hex, reference,
part, parts, status report requested (0/1), validity (relative, octets) or -1.
"""
import binascii
import datetime
import sys

import gammu


def deliver(number, text_hex, klass):
    text = binascii.unhexlify(text_hex).decode('utf-8')
    smss = gammu.EncodeSMS({'Class': int(klass), 'Entries': [{'ID': 'ConcatenatedTextLong', 'Buffer': text}]})
    for sms in smss:
        sms['SMSC'] = {'Location': 0, 'Number': '+4917100000'}
        sms['Number'] = number
        sms['DateTime'] = datetime.datetime(2026, 12, 13, 10, 0, 0)
        sms['Type'] = 'Deliver'
        print(binascii.hexlify(gammu.EncodePDU(sms, 'Deliver')).decode().upper())


def decode(pdus):
    for pdu in pdus:
        raw = binascii.unhexlify(pdu)
        d = gammu.DecodePDU(raw, SMSC=True)
        udh = d['UDH']
        # TP-SRR is bit 5 of the first octet after the service centre field.
        first = raw[raw[0] + 1]
        validity = -1
        if (first >> 3) & 3 == 2:  # relative validity: the octet after PID and DCS
            address_digits = raw[raw[0] + 3]
            at = raw[0] + 1 + 3 + (address_digits + 1) // 2 + 1 + 2
            validity = raw[at]
        print('\t'.join([d['Number'], binascii.hexlify((d['Text'] or '').encode('utf-8')).decode(),
                         str(udh['ID8bit'] if udh['ID8bit'] >= 0 else udh['ID16bit']), str(udh['PartNumber']),
                         str(udh['AllParts']), '1' if first & 0x20 else '0', str(validity)]))


def main():
    if sys.argv[1] == 'deliver':
        deliver(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        decode(sys.argv[2:])


if __name__ == '__main__':
    main()
