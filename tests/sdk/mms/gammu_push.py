#!/usr/bin/python3
"""WAP push SMS for the MMS tests, encoded by python3-gammu as SMS-DELIVER.

IN has one SMS a line: "<user data header hex, its length octet first>\t<8-bit
user data hex>". OUT gets the PDU of each (hex, service centre first).
gammu's own MMS indicator is used as the template, so the message carries
its 8-bit coding; header and data are the test's.
"""
import binascii
import datetime
import sys

import gammu


def main():
    source, target = sys.argv[1:3]
    template = gammu.EncodeSMS({'Entries': [{'ID': 'MMSIndicatorLong', 'MMSIndicator': {
        'Address': 'x', 'Title': '', 'Sender': '', 'MessageSize': 0}}]})[0]
    with open(source, encoding='ascii') as f, open(target, 'w', encoding='ascii') as out:
        for line in f:
            if not line.strip():
                continue
            udh, text = line.rstrip('\n').split('\t')
            sms = dict(template)
            sms['UDH'] = {'Type': 'UserUDH', 'Text': binascii.unhexlify(udh)}
            sms['Text'] = binascii.unhexlify(text)
            sms['SMSC'] = {'Location': 0, 'Number': '+4917100000'}
            sms['Number'] = '+4915551234'
            sms['DateTime'] = datetime.datetime(2026, 12, 13, 10, 20, 30)
            sms['Type'] = 'Deliver'
            out.write(binascii.hexlify(gammu.EncodePDU(sms, 'Deliver')).decode().upper() + '\n')


if __name__ == '__main__':
    sys.exit(main())
