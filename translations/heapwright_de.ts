<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Heapwright</name>
    <message>
        <source>&amp;About Heapwright...</source>
        <extracomment>Conversions such as %d, %Id, %s and %p are filled in this order: keep each of them, in the same order.</extracomment>
        <translation>Ü&amp;ber Heapwright...</translation>
    </message>
    <message>
        <source>Log files (*.log)|*.log|All files (*.*)|*.*|</source>
        <extracomment>Pairs of a name and its pattern, each followed by a bar: translate the names only.</extracomment>
        <translation>Logdateien (*.log)|*.log|Alle Dateien (*.*)|*.*|</translation>
    </message>
    <message>
        <source>Save Log File As</source>
        <translation>Logdatei speichern unter</translation>
    </message>
    <message>
        <source>File open failed
%s
%s</source>
        <translation>Datei konnte nicht geöffnet werden
%s
%s</translation>
    </message>
    <message>
        <source>Unknown error %d (0x%08x)</source>
        <translation>Unbekannter Fehler %d (0x%08x)</translation>
    </message>
    <message>
        <source>Created heap size %Id, @ %p</source>
        <translation>Heap der Größe %Id angelegt, @ %p</translation>
    </message>
    <message>
        <source>Heap creation failed %IdK</source>
        <translation>Heap konnte nicht angelegt werden: %IdK</translation>
    </message>
    <message>
        <source>Failed to allocate block of size %Id</source>
        <translation>Block der Größe %Id konnte nicht belegt werden</translation>
    </message>
    <message>
        <source>Allocated %Id @ %p</source>
        <translation>%Id belegt @ %p</translation>
    </message>
    <message>
        <source>Allocated</source>
        <translation>Belegt</translation>
    </message>
    <message>
        <source>Free</source>
        <comment>the state of a block</comment>
        <translation>Frei</translation>
    </message>
    <message>
        <source>Heap has been freed, storage returned to operating system</source>
        <translation>Heap freigegeben, Speicher an das Betriebssystem zurückgegeben</translation>
    </message>
    <message>
        <source>Freed %Id @ %p</source>
        <translation>%Id freigegeben @ %p</translation>
    </message>
    <message>
        <source>Allocated<byte value="xd"/>
  Blocks: %d<byte value="xd"/>
  Bytes:  %Id<byte value="xd"/>
  Size: %Id<byte value="xd"/>
Free<byte value="xd"/>
  Blocks: %d<byte value="xd"/>
  Bytes:  %Id<byte value="xd"/>
Total<byte value="xd"/>
  Blocks: %d<byte value="xd"/>
  Bytes:  %Id<byte value="xd"/>
  Size: %Id<byte value="xd"/>
  Overhead %Id<byte value="xd"/>
  Padding %Id</source>
        <translation>Belegt<byte value="xd"/>
  Blöcke: %d<byte value="xd"/>
  Bytes:  %Id<byte value="xd"/>
  Größe: %Id<byte value="xd"/>
Frei<byte value="xd"/>
  Blöcke: %d<byte value="xd"/>
  Bytes:  %Id<byte value="xd"/>
Gesamt<byte value="xd"/>
  Blöcke: %d<byte value="xd"/>
  Bytes:  %Id<byte value="xd"/>
  Größe: %Id<byte value="xd"/>
  Verwaltung %Id<byte value="xd"/>
  Auffüllung %Id</translation>
    </message>
    <message>
        <source>Allocation of small quantity %Id worked, %d allocations</source>
        <translation>Belegung der kleinen Menge %Id gelungen, %d Belegungen</translation>
    </message>
    <message>
        <source>Allocation of small quantity %Id failed, %d allocations remaining</source>
        <translation>Belegung der kleinen Menge %Id fehlgeschlagen, %d Belegungen übrig</translation>
    </message>
    <message>
        <source>Coalesced heap</source>
        <translation>Heap zusammengefasst</translation>
    </message>
    <message>
        <source>Script files (*.script)|*.script|All files (*.*)|*.*|</source>
        <translation>Skriptdateien (*.script)|*.script|Alle Dateien (*.*)|*.*|</translation>
    </message>
    <message>
        <source>File open failed for file &quot;%s&quot;</source>
        <translation>Datei „%s“ konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Saving script file &quot;%s&quot;</source>
        <translation>Skriptdatei „%s“ wird gespeichert</translation>
    </message>
    <message>
        <source>Loading script file</source>
        <translation>Skriptdatei wird geladen</translation>
    </message>
    <message>
        <source>Script &quot;%s&quot;</source>
        <translation>Skript „%s“</translation>
    </message>
    <message>
        <source>[%d] Unknown script operation &quot;%s&quot;</source>
        <translation>[%d] Unbekannter Skriptbefehl „%s“</translation>
    </message>
    <message>
        <source>[%d] Bad index on Free request; index %d</source>
        <translation>[%d] Ungültiger Index beim Freigeben; Index %d</translation>
    </message>
    <message>
        <source>[%d] capture command: Missing file name [%s]</source>
        <translation>[%d] Befehl capture: Dateiname fehlt [%s]</translation>
    </message>
    <message>
        <source>[%d] capture command: Missing open quote [%s]</source>
        <translation>[%d] Befehl capture: öffnendes Anführungszeichen fehlt [%s]</translation>
    </message>
    <message>
        <source>[%d] capture command: Missing close quote [%s]</source>
        <translation>[%d] Befehl capture: schließendes Anführungszeichen fehlt [%s]</translation>
    </message>
    <message>
        <source>[%d] suze cinnabdL Missing parameter</source>
        <translation>[%d] Befehl size: Parameter fehlt</translation>
    </message>
    <message>
        <source>[%d] size command: Invalidate parameters [%s]</source>
        <translation>[%d] Befehl size: ungültige Parameter [%s]</translation>
    </message>
    <message>
        <source>Resizing wiindow to [%d,%d]</source>
        <translation>Fenstergröße wird auf [%d,%d] geändert</translation>
    </message>
    <message>
        <source>Bitmap files (*.bmp)|*.bmp|All files (*.*)|*.*|</source>
        <translation>Bitmap-Dateien (*.bmp)|*.bmp|Alle Dateien (*.*)|*.*|</translation>
    </message>
    <message>
        <source>Wrote capture file &quot;%s&quot;</source>
        <translation>Abbilddatei „%s“ geschrieben</translation>
    </message>
    <message>
        <source>[%d] capture command: Not a bitmap file, not replaced [%s]</source>
        <translation>[%d] Befehl capture: keine Bitmap-Datei, nicht ersetzt [%s]</translation>
    </message>
    <message>
        <source>[%d] capture command: Null character in file name [%s]</source>
        <translation>[%d] Befehl capture: Nullzeichen im Dateinamen [%s]</translation>
    </message>
    <message>
        <source>[%d] Script stopped, no further lines played</source>
        <translation>[%d] Skript angehalten, keine weiteren Zeilen abgespielt</translation>
    </message>
    <message>
        <source>Undid %s</source>
        <translation>Rückgängig: %s</translation>
    </message>
    <message>
        <source>Redid %s</source>
        <translation>Wiederhergestellt: %s</translation>
    </message>
    <message>
        <source>create heap size %Id</source>
        <translation>Heap der Größe %Id anlegen</translation>
    </message>
    <message>
        <source>release heap</source>
        <translation>Heap freigeben</translation>
    </message>
    <message>
        <source>coalesce heap</source>
        <translation>Heap zusammenfassen</translation>
    </message>
    <message>
        <source>allocate %Id</source>
        <translation>%Id belegen</translation>
    </message>
    <message>
        <source>allocate small quantity %Id</source>
        <translation>kleine Menge %Id belegen</translation>
    </message>
    <message>
        <source>free block %d</source>
        <translation>Block %d freigeben</translation>
    </message>
    <message>
        <source>Heap region is now @ %p, was @ %p</source>
        <translation>Heap-Bereich liegt jetzt @ %p, vorher @ %p</translation>
    </message>
    <message>
        <source>The heap no longer matches its history; undo and redo steps dropped</source>
        <translation>Der Heap passt nicht mehr zu seinem Verlauf; Rückgängig- und Wiederherstellen-Schritte verworfen</translation>
    </message>
    <message>
        <source>split block %d</source>
        <translation>Block %d geteilt</translation>
    </message>
    <message>
        <source>split block %d into %d blocks</source>
        <translation>Block %d in %d Blöcke geteilt</translation>
    </message>
    <message>
        <source>merged blocks %d–%d</source>
        <translation>Blöcke %d–%d zusammengefasst</translation>
    </message>
    <message>
        <source>freed block %d</source>
        <translation>Block %d freigegeben</translation>
    </message>
    <message>
        <source>allocated block %d</source>
        <translation>Block %d belegt</translation>
    </message>
    <message>
        <source>changed block %d</source>
        <translation>Block %d geändert</translation>
    </message>
    <message>
        <source>changed blocks %d–%d</source>
        <translation>Blöcke %d–%d geändert</translation>
    </message>
    <message>
        <source>created heap</source>
        <translation>Heap angelegt</translation>
    </message>
    <message>
        <source>released heap</source>
        <translation>Heap freigegeben</translation>
    </message>
    <message>
        <source>nothing changed</source>
        <translation>nichts geändert</translation>
    </message>
    <message>
        <source>%s and %d more</source>
        <translation>%s und %d weitere</translation>
    </message>
    <message>
        <source>Step &amp;next line [%d] %s</source>
        <translation>&amp;Nächste Zeile abspielen [%d] %s</translation>
    </message>
    <message>
        <source>Heapwright</source>
        <extracomment>The program&apos;s name: the same in every language.</extracomment>
        <translation>Heapwright</translation>
    </message>
    <message>
        <source>About Heapwright</source>
        <translation>Über Heapwright</translation>
    </message>
    <message>
        <source>Heapwright, Version 1.0</source>
        <translation>Heapwright, Version 1.0</translation>
    </message>
    <message>
        <source>Edit Script</source>
        <translation>Skript bearbeiten</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Heap size</source>
        <translation>&amp;Heap-Größe</translation>
    </message>
    <message>
        <source>CreateMyHeap</source>
        <translation>Heap anlegen</translation>
    </message>
    <message>
        <source>FreeMyHeap</source>
        <translation>Heap freigeben</translation>
    </message>
    <message>
        <source>CoalesceMyHeap</source>
        <translation>Zusammenfassen</translation>
    </message>
    <message>
        <source>Allocate</source>
        <translation>Belegen</translation>
    </message>
    <message>
        <source>1K</source>
        <extracomment>A block size in kibibytes, on a button of the Allocate group.</extracomment>
        <translation>1K</translation>
    </message>
    <message>
        <source>2K</source>
        <translation>2K</translation>
    </message>
    <message>
        <source>4K</source>
        <translation>4K</translation>
    </message>
    <message>
        <source>8K</source>
        <translation>8K</translation>
    </message>
    <message>
        <source>16K</source>
        <translation>16K</translation>
    </message>
    <message>
        <source>32K</source>
        <translation>32K</translation>
    </message>
    <message>
        <source>64K</source>
        <translation>64K</translation>
    </message>
    <message>
        <source>1K*1</source>
        <extracomment>Allocates one byte at a time, up to 1024 times.</extracomment>
        <translation>1K*1</translation>
    </message>
    <message>
        <source>Free</source>
        <comment>the button that frees the selected block</comment>
        <translation>Freig.</translation>
    </message>
    <message>
        <source>Clear Log</source>
        <extracomment>A button of two lines: the space breaks the caption.</extracomment>
        <translation>Log leeren</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Script</source>
        <translation>Skript</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Abbild</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Erfassen</translation>
    </message>
    <message>
        <source>Event log</source>
        <translation>Ereignis-Log</translation>
    </message>
    <message>
        <source>Memory map</source>
        <translation>Speicherplan</translation>
    </message>
    <message>
        <source>Allocation list</source>
        <translation>Blockliste</translation>
    </message>
    <message>
        <source>Heap statistics</source>
        <translation>Heap-Statistik</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Script</source>
        <translation>&amp;Skript</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Save Log</source>
        <translation>Log speichern</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Save script</source>
        <translation>Skript &amp;speichern</translation>
    </message>
    <message>
        <source>&amp;Load script</source>
        <translation>Skript &amp;laden</translation>
    </message>
    <message>
        <source>&amp;Play script</source>
        <translation>Skript &amp;abspielen</translation>
    </message>
    <message>
        <source>S&amp;top script</source>
        <translation>Skript an&amp;halten</translation>
    </message>
    <message>
        <source>&amp;Clear script</source>
        <translation>Skript l&amp;eeren</translation>
    </message>
    <message>
        <source>&amp;Edit script...</source>
        <translation>Skript &amp;bearbeiten...</translation>
    </message>
    <message>
        <source>Step &amp;next line</source>
        <translation>&amp;Nächste Zeile abspielen</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>Ü&amp;ber...</translation>
    </message>
    <message>
        <source>&amp;Free</source>
        <translation>&amp;Freigeben</translation>
    </message>
    <message>
        <source>Memory Map Popup</source>
        <translation>Kontextmenü des Speicherplans</translation>
    </message>
    <message>
        <source>Block %1
Address %2, offset %3 from the region start
Size %4 bytes</source>
        <extracomment>The tooltip of a block on the map: its index, data address, offset and size.</extracomment>
        <translation>Block %1
Adresse %2, %3 Bytes nach dem Bereichsanfang
Größe %4 Bytes</translation>
    </message>
    <message>
        <source>Requested %1 bytes, padding %2 bytes</source>
        <translation>Angefordert %1 Bytes, Auffüllung %2 Bytes</translation>
    </message>
    <message>
        <source>header of block %1, %2 bytes</source>
        <translation>Kopf von Block %1, %2 Bytes</translation>
    </message>
    <message>
        <source>heap header, %1 bytes</source>
        <translation>Heap-Kopf, %1 Bytes</translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>Ausgewählt</translation>
    </message>
    <message>
        <source>Header and gap</source>
        <translation>Kopf und Lücke</translation>
    </message>
    <message>
        <source>Map colours</source>
        <translation>Farben des Speicherplans</translation>
    </message>
    <message>
        <source>Largest free: %1 bytes</source>
        <extracomment>The status bar&apos;s figures are short, so that all four and the change text fit the window.</extracomment>
        <translation>Max. frei: %1 Bytes</translation>
    </message>
    <message>
        <source>Free blocks: %1</source>
        <translation>Freie Blöcke: %1</translation>
    </message>
    <message>
        <source>Fragmentation: %1 %</source>
        <translation>Fragmentierung: %1 %</translation>
    </message>
    <message>
        <source>Utilisation: %1 %</source>
        <translation>Auslastung: %1 %</translation>
    </message>
    <message>
        <source>Largest free block: the largest request that can succeed without a coalesce</source>
        <translation>Größter freier Block: die größte Anforderung, die ohne Zusammenfassen gelingen kann</translation>
    </message>
    <message>
        <source>Free blocks: how many blocks are free</source>
        <translation>Freie Blöcke: wie viele Blöcke frei sind</translation>
    </message>
    <message>
        <source>External fragmentation: 1 - largest free block / free bytes, the share of the free space that no single request can use</source>
        <translation>Externe Fragmentierung: 1 - größter freier Block / freie Bytes, der Anteil des freien Speichers, den keine einzelne Anforderung nutzen kann</translation>
    </message>
    <message>
        <source>Utilisation: the bytes asked for by every allocated block, over the size of the heap region</source>
        <translation>Auslastung: die von allen belegten Blöcken angeforderten Bytes, geteilt durch die Größe des Heap-Bereichs</translation>
    </message>
    <message>
        <source>Export &amp;Map...</source>
        <translation>Speicherplan e&amp;xportieren...</translation>
    </message>
    <message>
        <source>Export Map</source>
        <translation>Speicherplan exportieren</translation>
    </message>
    <message>
        <source>PNG image (*.png)|*.png|SVG drawing (*.svg)|*.svg|</source>
        <extracomment>Pairs of a name and its pattern, each followed by a bar: translate the names only.</extracomment>
        <translation>PNG-Bild (*.png)|*.png|SVG-Zeichnung (*.svg)|*.svg|</translation>
    </message>
    <message>
        <source>%1
The map can be exported only as a .png or .svg file.</source>
        <translation>%1
Der Speicherplan kann nur als .png- oder .svg-Datei exportiert werden.</translation>
    </message>
    <message>
        <source>[%d] policy command: Unknown policy, use first, next, best or worst [%s]</source>
        <translation>[%d] Befehl policy: unbekannte Strategie, erlaubt sind first, next, best oder worst [%s]</translation>
    </message>
    <message>
        <source>[%d] coalescing command: Unknown mode, use manual, deferred or immediate [%s]</source>
        <translation>[%d] Befehl coalescing: unbekannter Modus, erlaubt sind manual, deferred oder immediate [%s]</translation>
    </message>
    <message>
        <source>A save of &quot;%s&quot; did not finish; what the file held before is kept in &quot;%s&quot;</source>
        <translation>Das Speichern von „%s“ wurde nicht abgeschlossen; der vorherige Inhalt der Datei liegt in „%s“</translation>
    </message>
    <message>
        <source>Timeline</source>
        <translation>Zeitleiste</translation>
    </message>
    <message>
        <source>Utilisation</source>
        <translation>Auslastung</translation>
    </message>
    <message>
        <source>Fragmentation</source>
        <translation>Fragmentierung</translation>
    </message>
    <message>
        <source>Largest free (of %I64d bytes)</source>
        <translation>Max. frei (von %I64d Bytes)</translation>
    </message>
    <message>
        <source>Free blocks (up to %I64d)</source>
        <translation>Freie Blöcke (bis %I64d)</translation>
    </message>
    <message>
        <source>Step %Id</source>
        <translation>Schritt %Id</translation>
    </message>
    <message>
        <source>Export Timeline</source>
        <translation>Zeitleiste exportieren</translation>
    </message>
    <message>
        <source>%s
The timeline can be exported only as a .png or .svg file.</source>
        <translation>%s
Die Zeitleiste kann nur als .png- oder .svg-Datei exportiert werden.</translation>
    </message>
    <message>
        <source>Export Figures</source>
        <translation>Kennzahlen exportieren</translation>
    </message>
    <message>
        <source>CSV files (*.csv)|*.csv|All files (*.*)|*.*|</source>
        <translation>CSV-Dateien (*.csv)|*.csv|Alle Dateien (*.*)|*.*|</translation>
    </message>
    <message>
        <source>Trace &quot;%s&quot; refused: %d lines in error</source>
        <translation>Trace „%s“ abgelehnt: %d fehlerhafte Zeilen</translation>
    </message>
    <message>
        <source>... and %d more lines in error</source>
        <translation>... und %d weitere fehlerhafte Zeilen</translation>
    </message>
    <message>
        <source>Trace line %d: Not text (a control or non-ASCII byte)</source>
        <translation>Trace-Zeile %d: kein Text (ein Steuerzeichen oder ein Byte außerhalb von ASCII)</translation>
    </message>
    <message>
        <source>Trace line %d: Line longer than %d characters</source>
        <translation>Trace-Zeile %d: Zeile länger als %d Zeichen</translation>
    </message>
    <message>
        <source>Trace line %d: Not an operation [%s]</source>
        <translation>Trace-Zeile %d: keine Operation [%s]</translation>
    </message>
    <message>
        <source>Trace line %d: Not a whole number from 0 to 4294967295 [%s]</source>
        <translation>Trace-Zeile %d: keine ganze Zahl von 0 bis 4294967295 [%s]</translation>
    </message>
    <message>
        <source>Trace line %d: Missing id or size [%s]</source>
        <translation>Trace-Zeile %d: Id oder Größe fehlt [%s]</translation>
    </message>
    <message>
        <source>Trace line %d: Unexpected text after the operation [%s]</source>
        <translation>Trace-Zeile %d: unerwarteter Text nach der Operation [%s]</translation>
    </message>
    <message>
        <source>Trace line %d: The header needs two numbers (ids, operations) or four (heap size, ids, operations, weight); it has %d</source>
        <translation>Trace-Zeile %d: Die Kopfzeile braucht zwei Zahlen (Ids, Operationen) oder vier (Heap-Größe, Ids, Operationen, Gewicht); sie hat %d</translation>
    </message>
    <message>
        <source>Trace line %d: Id %Iu is not below the header&apos;s number of ids, %Iu</source>
        <translation>Trace-Zeile %d: Id %Iu liegt nicht unter der Zahl der Ids aus der Kopfzeile, %Iu</translation>
    </message>
    <message>
        <source>Trace line %d: Id %Iu already has a block</source>
        <translation>Trace-Zeile %d: Id %Iu hat schon einen Block</translation>
    </message>
    <message>
        <source>Trace line %d: Id %Iu has no block</source>
        <translation>Trace-Zeile %d: Id %Iu hat keinen Block</translation>
    </message>
    <message>
        <source>Trace line %d: The header announces %Iu operations; the trace holds %Iu</source>
        <translation>Trace-Zeile %d: Die Kopfzeile kündigt %Iu Operationen an; der Trace enthält %Iu</translation>
    </message>
    <message>
        <source>Heap of %Iu bytes, as given</source>
        <translation>Heap von %Iu Bytes, wie angegeben</translation>
    </message>
    <message>
        <source>Heap of %Iu bytes, as given: less than the %Iu bytes the trace needs at its peak, so some allocations will fail</source>
        <translation>Heap von %Iu Bytes, wie angegeben: weniger als die %Iu Bytes, die der Trace an seiner Spitze braucht, daher werden manche Belegungen fehlschlagen</translation>
    </message>
    <message>
        <source>Heap of %Iu bytes: the smallest power of two that is at least twice the trace&apos;s peak of %Iu bytes (requests and a 12-byte header per block) and at least 65536</source>
        <translation>Heap von %Iu Bytes: die kleinste Zweierpotenz, die mindestens doppelt so groß ist wie die Spitze des Trace von %Iu Bytes (Anforderungen und ein 12-Byte-Kopf je Block) und mindestens 65536</translation>
    </message>
    <message>
        <source>No heap chosen: twice the trace&apos;s peak of %Iu bytes is more than the largest power of two a heap can be (2147483648); give a heap size</source>
        <translation>Kein Heap gewählt: das Doppelte der Spitze des Trace von %Iu Bytes übersteigt die größte Zweierpotenz, die ein Heap haben kann (2147483648); bitte eine Heap-Größe angeben</translation>
    </message>
    <message>
        <source>[%d] No block is named #%Iu; nothing changed</source>
        <translation>[%d] Kein Block heißt #%Iu; nichts geändert</translation>
    </message>
    <message>
        <source>[%d] #%Iu now names the new block; the block it named keeps no name</source>
        <translation>[%d] #%Iu benennt jetzt den neuen Block; der bisher so benannte Block bleibt ohne Namen</translation>
    </message>
    <message>
        <source>[%d] dealloc command: Missing or invalid block name [%s]</source>
        <translation>[%d] Befehl dealloc: Blockname fehlt oder ist ungültig [%s]</translation>
    </message>
    <message>
        <source>[%d] realloc command: Invalid parameters [%s]</source>
        <translation>[%d] Befehl realloc: ungültige Parameter [%s]</translation>
    </message>
    <message>
        <source>Padding</source>
        <extracomment>The padding shade, the change ring and the hover frame, as the legend names them.</extracomment>
        <translation>Auffüllung</translation>
    </message>
    <message>
        <source>Changed</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>Pointer</source>
        <translation>Zeiger</translation>
    </message>
    <message>
        <source>The padding of an allocated block (its size less the bytes asked for), shown when the map is zoomed</source>
        <translation>Die Auffüllung eines belegten Blocks (seine Größe abzüglich der angeforderten Bytes), zu sehen, wenn der Speicherplan vergrößert ist</translation>
    </message>
    <message>
        <source>Blocks that the last operation, undo or redo made or changed</source>
        <translation>Blöcke, die der letzte Schritt (eine Operation, Rückgängig oder Wiederherstellen) angelegt oder geändert hat</translation>
    </message>
    <message>
        <source>The block under the pointer, in the map or in the allocation list</source>
        <translation>Der Block unter dem Mauszeiger, im Speicherplan oder in der Blockliste</translation>
    </message>
    <message>
        <source>Map overview</source>
        <translation>Übersicht des Speicherplans</translation>
    </message>
    <message>
        <source>The whole heap: allocated, free and header bytes from the top of each column. When the map is zoomed, the frames show what it shows; press or drag to scroll it</source>
        <translation>Der ganze Heap: belegte, freie und Kopf-Bytes, von oben in jeder Spalte. Ist der Speicherplan vergrößert, zeigen die Rahmen seinen Ausschnitt; Klicken oder Ziehen verschiebt ihn</translation>
    </message>
    <message>
        <source>Zoom %1×</source>
        <extracomment>The map&apos;s magnification in the status bar: %1 times.</extracomment>
        <translation>Zoom %1×</translation>
    </message>
    <message>
        <source>Zoom: how many times the map is magnified; Ctrl+wheel, Ctrl+= and Ctrl+- change it, Ctrl+0 shows the whole heap again</source>
        <translation>Zoom: wie stark der Speicherplan vergrößert ist; Strg+Mausrad, Strg+= und Strg+- ändern ihn, Strg+0 zeigt wieder den ganzen Heap</translation>
    </message>
    <message>
        <source>Exported the map to %1</source>
        <translation>Speicherplan nach %1 exportiert</translation>
    </message>
    <message>
        <source>Heapwright memory map of a heap of %1 bytes</source>
        <extracomment>The title of an exported SVG drawing; %1 is the heap&apos;s size in bytes.</extracomment>
        <translation>Heapwright-Speicherplan eines Heaps von %1 Bytes</translation>
    </message>
    <message>
        <source>Heapwright memory map, no heap</source>
        <translation>Heapwright-Speicherplan, kein Heap</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Overview</source>
        <extracomment>Items of the View menu that show or hide the rows under the panes.</extracomment>
        <translation>Ü&amp;bersicht</translation>
    </message>
    <message>
        <source>&amp;Legend</source>
        <translation>&amp;Legende</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>&amp;Statusleiste</translation>
    </message>
    <message>
        <source>Ne&amp;w script...</source>
        <translation>Ne&amp;ues Skript...</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <extracomment>A disabled control&apos;s tooltip: what it does (%1), then what it waits for (%2).
----------
A policy&apos;s rank for one figure (%1, 1 being best) and its figure (%2).</extracomment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Creates a heap of the size picked above</source>
        <translation>Legt einen Heap der oben gewählten Größe an</translation>
    </message>
    <message>
        <source>Frees the heap and every block in it</source>
        <translation>Gibt den Heap und alle Blöcke darin frei</translation>
    </message>
    <message>
        <source>Merges neighbouring free blocks</source>
        <translation>Fasst benachbarte freie Blöcke zusammen</translation>
    </message>
    <message>
        <source>Allocates a block of %1 bytes</source>
        <translation>Belegt einen Block von %1 Bytes</translation>
    </message>
    <message>
        <source>Allocates one byte, up to 1024 times</source>
        <translation>Belegt ein Byte, bis zu 1024-mal</translation>
    </message>
    <message>
        <source>Frees the block selected in the allocation list (Delete)</source>
        <translation>Gibt den in der Blockliste ausgewählten Block frei (Entf)</translation>
    </message>
    <message>
        <source>Removes every entry from the event log</source>
        <translation>Entfernt alle Einträge aus dem Ereignis-Log</translation>
    </message>
    <message>
        <source>Records the window&apos;s size as a script line</source>
        <translation>Erfasst die Fenstergröße als Skriptzeile</translation>
    </message>
    <message>
        <source>Saves a picture of the window as a BMP file</source>
        <translation>Speichert ein Abbild des Fensters als BMP-Datei</translation>
    </message>
    <message>
        <source>Records every heap operation as a script line</source>
        <translation>Erfasst jede Heap-Operation als Skriptzeile</translation>
    </message>
    <message>
        <source>create a heap first</source>
        <extracomment>What a disabled control waits for, in its tooltip&apos;s brackets.</extracomment>
        <translation>zuerst einen Heap anlegen</translation>
    </message>
    <message>
        <source>free this heap first</source>
        <translation>zuerst diesen Heap freigeben</translation>
    </message>
    <message>
        <source>pick a heap size first</source>
        <translation>zuerst eine Heap-Größe wählen</translation>
    </message>
    <message>
        <source>select an allocated block first</source>
        <translation>zuerst einen belegten Block auswählen</translation>
    </message>
    <message>
        <source>tick Record first</source>
        <translation>zuerst Erfassen ankreuzen</translation>
    </message>
    <message>
        <source>&amp;Undo %s</source>
        <translation>&amp;Rückgängig: %s</translation>
    </message>
    <message>
        <source>&amp;Redo %s</source>
        <translation>&amp;Wiederherstellen: %s</translation>
    </message>
    <message>
        <source>Address</source>
        <comment>the allocation list&apos;s column heading</comment>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Size</source>
        <comment>the allocation list&apos;s column heading</comment>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Requested</source>
        <comment>the allocation list&apos;s column heading</comment>
        <translation>Angef.</translation>
    </message>
    <message>
        <source>State</source>
        <comment>the allocation list&apos;s column heading</comment>
        <translation>Zustand</translation>
    </message>
    <message>
        <source>Hea&amp;p</source>
        <extracomment>The Heap menu: the placement policy and the coalescing mode of the next heap created. Its keys differ from those of the other menus&apos; titles, and its items&apos; keys from each other.</extracomment>
        <translation>Hea&amp;p</translation>
    </message>
    <message>
        <source>&amp;First Fit</source>
        <translation>&amp;First Fit</translation>
    </message>
    <message>
        <source>&amp;Next Fit</source>
        <translation>&amp;Next Fit</translation>
    </message>
    <message>
        <source>&amp;Best Fit</source>
        <translation>&amp;Best Fit</translation>
    </message>
    <message>
        <source>&amp;Worst Fit</source>
        <translation>&amp;Worst Fit</translation>
    </message>
    <message>
        <source>&amp;Manual</source>
        <extracomment>Coalescing modes: only Coalesce merges; free blocks merge when an allocation finds no block; they merge after every free.</extracomment>
        <translation>&amp;Manuell zusammenfassen</translation>
    </message>
    <message>
        <source>&amp;Deferred</source>
        <translation>&amp;Verzögert zusammenfassen</translation>
    </message>
    <message>
        <source>&amp;Immediate</source>
        <translation>&amp;Sofort zusammenfassen</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <extracomment>The status bar: the heap&apos;s policy (%1) and coalescing mode (%2), as the Heap menu names them.</extracomment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>How the heap places its blocks: the free block an allocation takes, and when free neighbours merge without Coalesce; the Heap menu chooses both for the next heap created</source>
        <translation>Wie der Heap seine Blöcke vergibt: welchen freien Block eine Belegung nimmt und wann freie Nachbarn ohne Zusammenfassen zusammengefasst werden; das Menü Heap wählt beides für den nächsten Heap, der angelegt wird</translation>
    </message>
    <message>
        <source>reallocate %Id</source>
        <extracomment>An undo or redo step&apos;s name: reallocating a named block to a new size.</extracomment>
        <translation>neu belegen %Id</translation>
    </message>
    <message>
        <source>Trace &quot;%s&quot; opened as %d script lines. %s</source>
        <extracomment>The trace&apos;s path, its number of script lines, then why the heap has its size.</extracomment>
        <translation>Trace „%s“ als %d Skriptzeilen geöffnet. %s</translation>
    </message>
    <message>
        <source>Trace &quot;%s&quot; could not be read</source>
        <translation>Trace „%s“ konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>Moved to step %d of the history from step %d</source>
        <extracomment>The step of the history the timeline moved to, then the one it moved from.</extracomment>
        <translation>Zu Schritt %d des Verlaufs gegangen, von Schritt %d</translation>
    </message>
    <message>
        <source>Open &amp;Trace...</source>
        <translation>&amp;Trace öffnen...</translation>
    </message>
    <message>
        <source>Play &amp;fast</source>
        <translation>Schnell abs&amp;pielen</translation>
    </message>
    <message>
        <source>&amp;Timeline</source>
        <translation>&amp;Zeitleiste</translation>
    </message>
    <message>
        <source>Export Time&amp;line...</source>
        <translation>&amp;Zeitleiste exportieren...</translation>
    </message>
    <message>
        <source>Export Timeline &amp;Figures...</source>
        <translation>&amp;Kennzahlen der Zeitleiste exportieren...</translation>
    </message>
    <message>
        <source>Open Trace</source>
        <translation>Trace öffnen</translation>
    </message>
    <message>
        <source>&amp;Heap size in bytes (empty: chosen from the trace):</source>
        <translation>&amp;Heap-Größe in Bytes (leer: aus der Trace gewählt):</translation>
    </message>
    <message>
        <source>Allocation traces (*.rep)|*.rep|All files (*.*)|*.*|</source>
        <translation>Allokations-Traces (*.rep)|*.rep|Alle Dateien (*.*)|*.*|</translation>
    </message>
    <message>
        <source>The heap size must be a whole number of bytes from 1 to 4294967295: %1</source>
        <extracomment>The heap size typed (%1) is not one a heap can have.</extracomment>
        <translation>Die Heap-Größe muss eine ganze Zahl von Bytes von 1 bis 4294967295 sein: %1</translation>
    </message>
    <message>
        <source>Playing line %1 of %2, about %3 s left</source>
        <extracomment>A fast play&apos;s progress: the line it is at (%1), the script&apos;s lines (%2) and the seconds left (%3).</extracomment>
        <translation>Zeile %1 von %2 wird abgespielt, noch etwa %3 s</translation>
    </message>
    <message>
        <source>C&amp;ompare Policies</source>
        <translation>Strategien &amp;vergleichen</translation>
    </message>
    <message>
        <source>Compare Policies</source>
        <translation>Strategien vergleichen</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Step</source>
        <translation>&amp;Schritt</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Abspielen</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>An&amp;halten</translation>
    </message>
    <message>
        <source>Takes the last line played back in all four heaps</source>
        <translation>Nimmt die zuletzt abgespielte Zeile in allen vier Heaps zurück</translation>
    </message>
    <message>
        <source>Plays the next line of the script in all four heaps</source>
        <translation>Spielt die nächste Zeile des Skripts in allen vier Heaps ab</translation>
    </message>
    <message>
        <source>Plays the rest of the script in all four heaps</source>
        <translation>Spielt den Rest des Skripts in allen vier Heaps ab</translation>
    </message>
    <message>
        <source>Stops the play before its next line</source>
        <translation>Hält das Abspielen vor der nächsten Zeile an</translation>
    </message>
    <message>
        <source>No line played yet: the script has %1 lines</source>
        <extracomment>Before the first step: the script&apos;s number of lines (%1).</extracomment>
        <translation>Noch keine Zeile abgespielt: das Skript hat %1 Zeilen</translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <extracomment>The line played last in the four heaps: its position from 0 (%1) and its text (%2).</extracomment>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>Line %1: %2 (the end of the script)</source>
        <extracomment>As &quot;Line %1: %2&quot;, when it was the script&apos;s last line.</extracomment>
        <translation>Zeile %1: %2 (das Ende des Skripts)</translation>
    </message>
    <message>
        <source>No heap</source>
        <translation>Kein Heap</translation>
    </message>
    <message>
        <source>Failed requests: %1</source>
        <extracomment>How many allocation requests this policy&apos;s heap refused so far (%1).</extracomment>
        <translation>Abgelehnte Anforderungen: %1</translation>
    </message>
    <message>
        <source>Lines not carried out: %1</source>
        <extracomment>How many script lines this heap could not carry out (%1), such as a free of an entry that its list lacks.</extracomment>
        <translation>Nicht ausgeführt: %1</translation>
    </message>
    <message>
        <source>Script lines this heap could not carry out; the others go on. The last one&apos;s message is shown below</source>
        <translation>Skriptzeilen, die dieser Heap nicht ausführen konnte; die anderen spielen weiter. Die Meldung der letzten steht darunter</translation>
    </message>
    <message>
        <source>Ranking at the end of the script (1 is best)</source>
        <translation>Rangfolge am Ende des Skripts (1 ist am besten)</translation>
    </message>
    <message>
        <source>Ranking at the end of the script (1 is best): it follows once the last line is played</source>
        <translation>Rangfolge am Ende des Skripts (1 ist am besten): sie folgt, sobald die letzte Zeile abgespielt ist</translation>
    </message>
    <message>
        <source>Largest free block in bytes
(higher is better)</source>
        <translation>Größter freier Block in Bytes
(mehr ist besser)</translation>
    </message>
    <message>
        <source>Free blocks
(fewer is better)</source>
        <translation>Freie Blöcke
(weniger ist besser)</translation>
    </message>
    <message>
        <source>External fragmentation in %
(lower is better)</source>
        <translation>Externe Fragmentierung in %
(weniger ist besser)</translation>
    </message>
    <message>
        <source>Utilisation in %
(higher is better)</source>
        <translation>Auslastung in %
(mehr ist besser)</translation>
    </message>
    <message>
        <source>Failed requests
(fewer is better)</source>
        <translation>Abgelehnte Anforderungen
(weniger ist besser)</translation>
    </message>
    <message>
        <source>Script &amp;Reference</source>
        <translation>Skript&amp;referenz</translation>
    </message>
    <message>
        <source>The script reference is not installed. It was looked for at:
%1</source>
        <extracomment>The places where the page was looked for (%1), one a line.</extracomment>
        <translation>Die Skriptreferenz ist nicht installiert. Gesucht wurde unter:
%1</translation>
    </message>
    <message>
        <source>The desktop could not open the script reference:
%1</source>
        <extracomment>The page (%1) exists, but the desktop has no program that opens it.</extracomment>
        <translation>Der Desktop konnte die Skriptreferenz nicht öffnen:
%1</translation>
    </message>
    <message>
        <source>Step %1</source>
        <extracomment>The caption under an exported map: the step of the heap&apos;s history it shows (%1).</extracomment>
        <translation>Schritt %1</translation>
    </message>
    <message>
        <source>Step %1: %2</source>
        <extracomment>The caption under an exported map: the step (%1) and the script line or operation that made it (%2).</extracomment>
        <translation>Schritt %1: %2</translation>
    </message>
    <message>
        <source>Add the legend and a caption (step, line and figures) below the map</source>
        <translation>Legende und Beschriftung (Schritt, Zeile und Kennzahlen) unter dem Speicherplan hinzufügen</translation>
    </message>
    <message>
        <source>Step</source>
        <extracomment>The name of the slider that moves between the steps on the page of a render.</extracomment>
        <translation>Schritt</translation>
    </message>
    <message>
        <source>The slider or the left and right arrow keys move between the steps.</source>
        <translation>Der Schieberegler oder die Pfeiltasten nach links und rechts wechseln zwischen den Schritten.</translation>
    </message>
    <message>
        <source>The script drew no step.</source>
        <translation>Das Skript hat keinen Schritt gezeichnet.</translation>
    </message>
</context>
</TS>
