"""Reference SMS PDU coder for the differential test (python3-gammu).

decode IN OUT: IN has one PDU (hex, service centre field first) a line; OUT
gets "OK" and the fields tab-separated, or "ERR" and the error, a line each.
encode IN OUT: IN has "unicode<TAB>layout<TAB>text as UTF-8 hex" lines; OUT
gets "index<TAB>PDU hex" for every part of every message.
"""
import binascii
import datetime
import sys

import gammu


def hexText(text):
    return binascii.hexlify(text.encode('utf-8', 'surrogatepass')).decode()


def decode(lines, out):
    for line in lines:
        try:
            d = gammu.DecodePDU(binascii.unhexlify(line.strip()), SMSC=True)
        except Exception as e:  # noqa: BLE001 - every refusal is a result
            out.write('ERR\t%s\n' % str(e).replace('\t', ' ').replace('\n', ' '))
            continue
        udh = d['UDH']
        fields = ['OK', hexText(d['Text'] or ''), d['Number'], d['SMSC']['Number'], udh['Type'],
                  str(udh['ID8bit']), str(udh['PartNumber']), str(udh['AllParts']), d['Type'], str(d['Class']),
                  str(d['DateTime'])]
        out.write('\t'.join(fields) + '\n')


def encode(lines, out):
    for index, line in enumerate(lines):
        unicode, layout, text = line.rstrip('\n').split('\t')
        text = binascii.unhexlify(text).decode('utf-8')
        smss = gammu.EncodeSMS({'Class': -1, 'Unicode': unicode == '1',
                                'Entries': [{'ID': 'ConcatenatedTextLong', 'Buffer': text}]})
        for sms in smss:
            sms['SMSC'] = {'Location': 0, 'Number': '+4917100000'}
            sms['Number'] = '+4915551234'
            sms['DateTime'] = datetime.datetime(2026, 12, 13, 10, 0, 0)
            sms['Type'] = layout  # else the first octet keeps the SUBMIT type
            pdu = gammu.EncodePDU(sms, layout)
            out.write('%d\t%s\n' % (index, binascii.hexlify(pdu).decode().upper()))


def main():
    mode, source, target = sys.argv[1:4]
    with open(source, encoding='ascii') as f:
        lines = [line for line in f if line.strip()]
    with open(target, 'w', encoding='ascii') as out:
        (decode if mode == 'decode' else encode)(lines, out)


if __name__ == '__main__':
    main()
