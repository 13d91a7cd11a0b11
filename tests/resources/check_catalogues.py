#!/usr/bin/env python3
"""Every catalogue holds exactly the texts that lupdate finds in the product's sources, each
one finished: a text added to the code without a translation, or a translation left unfinished
or for a text that is gone, fails here.

check_catalogues.py LUPDATE SOURCE_DIR CATALOGUE.ts... -- FOLDER...
"""
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path


def messages(path):
    """(context, source, disambiguation) -> translation element of every message in a .ts."""
    found = {}
    for context in ET.parse(path).getroot().iter('context'):
        name = context.findtext('name')
        for message in context.iter('message'):
            # lupdate writes a carriage return as an element of its own (<byte value="xd"/>):
            # the source is compared as the XML it is.
            source = ET.tostring(message.find('source'), encoding='unicode')
            key = (name, source, message.findtext('comment'))
            found[key] = message.find('translation')
    return found


def shown(source):
    return ''.join(ET.fromstring(source).itertext())


def main(argv):
    split = argv.index('--')
    lupdate, source_dir, catalogues = argv[1], Path(argv[2]), argv[3:split]
    folders = [str(source_dir / folder) for folder in argv[split + 1:]]
    with tempfile.TemporaryDirectory() as scratch:
        fresh = Path(scratch) / 'fresh.ts'
        subprocess.run([lupdate, '-silent', '-locations', 'none', *folders, '-ts', str(fresh)], check=True)
        wanted = set(messages(fresh))
    failures = []
    for catalogue in catalogues:
        have = messages(catalogue)
        for key in sorted(wanted - set(have)):
            failures.append(f'{catalogue}: no translation of {shown(key[1])!r}')
        for key in sorted(set(have) - wanted):
            failures.append(f'{catalogue}: a translation of {shown(key[1])!r}, which the program no longer has')
        for key, translation in have.items():
            kind = translation.get('type') if translation is not None else 'missing'
            if kind in ('unfinished', 'obsolete', 'vanished', 'missing') or not ''.join(translation.itertext()):
                failures.append(f'{catalogue}: {shown(key[1])!r} is {kind or "empty"}')
    print('\n'.join(failures) if failures else f'{len(wanted)} texts, every one translated in {len(catalogues)} catalogues')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
