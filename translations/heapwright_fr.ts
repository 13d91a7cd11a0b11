<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Heapwright</name>
    <message>
        <source>&amp;About Heapwright...</source>
        <extracomment>Conversions such as %d, %Id, %s and %p are filled in this order: keep each of them, in the same order.</extracomment>
        <translation>À &amp;propos de Heapwright...</translation>
    </message>
    <message>
        <source>Log files (*.log)|*.log|All files (*.*)|*.*|</source>
        <extracomment>Pairs of a name and its pattern, each followed by a bar: translate the names only.</extracomment>
        <translation>Fichiers journal (*.log)|*.log|Tous les fichiers (*.*)|*.*|</translation>
    </message>
    <message>
        <source>Save Log File As</source>
        <translation>Enregistrer le journal sous</translation>
    </message>
    <message>
        <source>File open failed
%s
%s</source>
        <translation>Impossible d’ouvrir le fichier
%s
%s</translation>
    </message>
    <message>
        <source>Unknown error %d (0x%08x)</source>
        <translation>Erreur inconnue %d (0x%08x)</translation>
    </message>
    <message>
        <source>Created heap size %Id, @ %p</source>
        <translation>Tas de taille %Id créé, @ %p</translation>
    </message>
    <message>
        <source>Heap creation failed %IdK</source>
        <translation>Échec de la création du tas de %IdK</translation>
    </message>
    <message>
        <source>Failed to allocate block of size %Id</source>
        <translation>Impossible d’allouer un bloc de taille %Id</translation>
    </message>
    <message>
        <source>Allocated %Id @ %p</source>
        <translation>Bloc de %Id alloué @ %p</translation>
    </message>
    <message>
        <source>Allocated</source>
        <translation>Alloué</translation>
    </message>
    <message>
        <source>Free</source>
        <comment>the state of a block</comment>
        <translation>Libre</translation>
    </message>
    <message>
        <source>Heap has been freed, storage returned to operating system</source>
        <translation>Tas libéré, mémoire rendue au système d’exploitation</translation>
    </message>
    <message>
        <source>Freed %Id @ %p</source>
        <translation>Bloc de %Id libéré @ %p</translation>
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
        <translation>Alloué<byte value="xd"/>
  Blocs : %d<byte value="xd"/>
  Octets : %Id<byte value="xd"/>
  Taille : %Id<byte value="xd"/>
Libre<byte value="xd"/>
  Blocs : %d<byte value="xd"/>
  Octets : %Id<byte value="xd"/>
Total<byte value="xd"/>
  Blocs : %d<byte value="xd"/>
  Octets : %Id<byte value="xd"/>
  Taille : %Id<byte value="xd"/>
  Surcoût %Id<byte value="xd"/>
  Remplissage %Id</translation>
    </message>
    <message>
        <source>Allocation of small quantity %Id worked, %d allocations</source>
        <translation>Allocation de la petite quantité %Id réussie, %d allocations</translation>
    </message>
    <message>
        <source>Allocation of small quantity %Id failed, %d allocations remaining</source>
        <translation>Échec de l’allocation de la petite quantité %Id, %d allocations restantes</translation>
    </message>
    <message>
        <source>Coalesced heap</source>
        <translation>Tas fusionné</translation>
    </message>
    <message>
        <source>Script files (*.script)|*.script|All files (*.*)|*.*|</source>
        <translation>Fichiers de script (*.script)|*.script|Tous les fichiers (*.*)|*.*|</translation>
    </message>
    <message>
        <source>File open failed for file &quot;%s&quot;</source>
        <translation>Impossible d’ouvrir le fichier « %s »</translation>
    </message>
    <message>
        <source>Saving script file &quot;%s&quot;</source>
        <translation>Enregistrement du fichier de script « %s »</translation>
    </message>
    <message>
        <source>Loading script file</source>
        <translation>Chargement du fichier de script</translation>
    </message>
    <message>
        <source>Script &quot;%s&quot;</source>
        <translation>Script « %s »</translation>
    </message>
    <message>
        <source>[%d] Unknown script operation &quot;%s&quot;</source>
        <translation>[%d] Commande de script inconnue « %s »</translation>
    </message>
    <message>
        <source>[%d] Bad index on Free request; index %d</source>
        <translation>[%d] Index invalide pour la libération ; index %d</translation>
    </message>
    <message>
        <source>[%d] capture command: Missing file name [%s]</source>
        <translation>[%d] commande capture : nom de fichier manquant [%s]</translation>
    </message>
    <message>
        <source>[%d] capture command: Missing open quote [%s]</source>
        <translation>[%d] commande capture : guillemet ouvrant manquant [%s]</translation>
    </message>
    <message>
        <source>[%d] capture command: Missing close quote [%s]</source>
        <translation>[%d] commande capture : guillemet fermant manquant [%s]</translation>
    </message>
    <message>
        <source>[%d] suze cinnabdL Missing parameter</source>
        <translation>[%d] commande size : paramètre manquant</translation>
    </message>
    <message>
        <source>[%d] size command: Invalidate parameters [%s]</source>
        <translation>[%d] commande size : paramètres invalides [%s]</translation>
    </message>
    <message>
        <source>Resizing wiindow to [%d,%d]</source>
        <translation>Redimensionnement de la fenêtre à [%d,%d]</translation>
    </message>
    <message>
        <source>Bitmap files (*.bmp)|*.bmp|All files (*.*)|*.*|</source>
        <translation>Fichiers bitmap (*.bmp)|*.bmp|Tous les fichiers (*.*)|*.*|</translation>
    </message>
    <message>
        <source>Wrote capture file &quot;%s&quot;</source>
        <translation>Fichier de capture « %s » écrit</translation>
    </message>
    <message>
        <source>[%d] capture command: Not a bitmap file, not replaced [%s]</source>
        <translation>[%d] commande capture : pas un fichier bitmap, non remplacé [%s]</translation>
    </message>
    <message>
        <source>[%d] capture command: Null character in file name [%s]</source>
        <translation>[%d] commande capture : caractère nul dans le nom de fichier [%s]</translation>
    </message>
    <message>
        <source>[%d] Script stopped, no further lines played</source>
        <translation>[%d] Script arrêté, aucune autre ligne jouée</translation>
    </message>
    <message>
        <source>Undid %s</source>
        <translation>Annulé : %s</translation>
    </message>
    <message>
        <source>Redid %s</source>
        <translation>Rétabli : %s</translation>
    </message>
    <message>
        <source>create heap size %Id</source>
        <translation>créer un tas de taille %Id</translation>
    </message>
    <message>
        <source>release heap</source>
        <translation>libérer le tas</translation>
    </message>
    <message>
        <source>coalesce heap</source>
        <translation>fusionner le tas</translation>
    </message>
    <message>
        <source>allocate %Id</source>
        <translation>allouer %Id</translation>
    </message>
    <message>
        <source>allocate small quantity %Id</source>
        <translation>allouer la petite quantité %Id</translation>
    </message>
    <message>
        <source>free block %d</source>
        <translation>libérer le bloc %d</translation>
    </message>
    <message>
        <source>Heap region is now @ %p, was @ %p</source>
        <translation>La zone du tas est maintenant @ %p, avant @ %p</translation>
    </message>
    <message>
        <source>The heap no longer matches its history; undo and redo steps dropped</source>
        <translation>Le tas ne correspond plus à son historique ; étapes d’annulation et de rétablissement abandonnées</translation>
    </message>
    <message>
        <source>split block %d</source>
        <translation>bloc %d scindé</translation>
    </message>
    <message>
        <source>split block %d into %d blocks</source>
        <translation>bloc %d scindé en %d blocs</translation>
    </message>
    <message>
        <source>merged blocks %d–%d</source>
        <translation>blocs %d–%d fusionnés</translation>
    </message>
    <message>
        <source>freed block %d</source>
        <translation>bloc %d libéré</translation>
    </message>
    <message>
        <source>allocated block %d</source>
        <translation>bloc %d alloué</translation>
    </message>
    <message>
        <source>changed block %d</source>
        <translation>bloc %d modifié</translation>
    </message>
    <message>
        <source>changed blocks %d–%d</source>
        <translation>blocs %d–%d modifiés</translation>
    </message>
    <message>
        <source>created heap</source>
        <translation>tas créé</translation>
    </message>
    <message>
        <source>released heap</source>
        <translation>tas libéré</translation>
    </message>
    <message>
        <source>nothing changed</source>
        <translation>rien n’a changé</translation>
    </message>
    <message>
        <source>%s and %d more</source>
        <translation>%s et %d autres</translation>
    </message>
    <message>
        <source>Step &amp;next line [%d] %s</source>
        <translation>Jouer la ligne &amp;suivante [%d] %s</translation>
    </message>
    <message>
        <source>Heapwright</source>
        <extracomment>The program&apos;s name: the same in every language.</extracomment>
        <translation>Heapwright</translation>
    </message>
    <message>
        <source>About Heapwright</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Heapwright, Version 1.0</source>
        <translation>Heapwright, version 1.0</translation>
    </message>
    <message>
        <source>Edit Script</source>
        <translation>Modifier le script</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>&amp;Heap size</source>
        <translation>&amp;Taille du tas</translation>
    </message>
    <message>
        <source>CreateMyHeap</source>
        <translation>Créer le tas</translation>
    </message>
    <message>
        <source>FreeMyHeap</source>
        <translation>Libérer le tas</translation>
    </message>
    <message>
        <source>CoalesceMyHeap</source>
        <translation>Fusionner le tas</translation>
    </message>
    <message>
        <source>Allocate</source>
        <translation>Allouer</translation>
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
        <translation>Libérer</translation>
    </message>
    <message>
        <source>Clear Log</source>
        <extracomment>A button of two lines: the space breaks the caption.</extracomment>
        <translation>Vider</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Script</source>
        <translation>Script</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Capture</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Enreg.</translation>
    </message>
    <message>
        <source>Event log</source>
        <translation>Journal des événements</translation>
    </message>
    <message>
        <source>Memory map</source>
        <translation>Plan de la mémoire</translation>
    </message>
    <message>
        <source>Allocation list</source>
        <translation>Liste des blocs</translation>
    </message>
    <message>
        <source>Heap statistics</source>
        <translation>Statistiques du tas</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>&amp;Script</source>
        <translation>&amp;Script</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>Save Log</source>
        <translation>Enregistrer le journal</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Save script</source>
        <translation>&amp;Enregistrer le script</translation>
    </message>
    <message>
        <source>&amp;Load script</source>
        <translation>&amp;Charger un script</translation>
    </message>
    <message>
        <source>&amp;Play script</source>
        <translation>&amp;Jouer le script</translation>
    </message>
    <message>
        <source>S&amp;top script</source>
        <translation>&amp;Arrêter le script</translation>
    </message>
    <message>
        <source>&amp;Clear script</source>
        <translation>&amp;Vider le script</translation>
    </message>
    <message>
        <source>&amp;Edit script...</source>
        <translation>&amp;Modifier le script...</translation>
    </message>
    <message>
        <source>Step &amp;next line</source>
        <translation>Jouer la ligne &amp;suivante</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rétablir</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>À &amp;propos...</translation>
    </message>
    <message>
        <source>&amp;Free</source>
        <translation>&amp;Libérer</translation>
    </message>
    <message>
        <source>Memory Map Popup</source>
        <translation>Menu contextuel du plan de la mémoire</translation>
    </message>
    <message>
        <source>Block %1
Address %2, offset %3 from the region start
Size %4 bytes</source>
        <extracomment>The tooltip of a block on the map: its index, data address, offset and size.</extracomment>
        <translation>Bloc %1
Adresse %2, à %3 octets du début de la zone
Taille %4 octets</translation>
    </message>
    <message>
        <source>Requested %1 bytes, padding %2 bytes</source>
        <translation>Demandé %1 octets, remplissage %2 octets</translation>
    </message>
    <message>
        <source>header of block %1, %2 bytes</source>
        <translation>en-tête du bloc %1, %2 octets</translation>
    </message>
    <message>
        <source>heap header, %1 bytes</source>
        <translation>en-tête du tas, %1 octets</translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>Sélectionné</translation>
    </message>
    <message>
        <source>Header and gap</source>
        <translation>En-tête et espace</translation>
    </message>
    <message>
        <source>Map colours</source>
        <translation>Couleurs du plan</translation>
    </message>
    <message>
        <source>Largest free: %1 bytes</source>
        <extracomment>The status bar&apos;s figures are short, so that all four and the change text fit the window.</extracomment>
        <translation>Plus grand libre : %1 octets</translation>
    </message>
    <message>
        <source>Free blocks: %1</source>
        <translation>Blocs libres : %1</translation>
    </message>
    <message>
        <source>Fragmentation: %1 %</source>
        <translation>Fragmentation : %1 %</translation>
    </message>
    <message>
        <source>Utilisation: %1 %</source>
        <translation>Utilisation : %1 %</translation>
    </message>
    <message>
        <source>Largest free block: the largest request that can succeed without a coalesce</source>
        <translation>Plus grand bloc libre : la plus grande demande qui peut réussir sans fusion</translation>
    </message>
    <message>
        <source>Free blocks: how many blocks are free</source>
        <translation>Blocs libres : combien de blocs sont libres</translation>
    </message>
    <message>
        <source>External fragmentation: 1 - largest free block / free bytes, the share of the free space that no single request can use</source>
        <translation>Fragmentation externe : 1 - plus grand bloc libre / octets libres, la part de l’espace libre qu’aucune demande seule ne peut utiliser</translation>
    </message>
    <message>
        <source>Utilisation: the bytes asked for by every allocated block, over the size of the heap region</source>
        <translation>Utilisation : les octets demandés par tous les blocs alloués, rapportés à la taille de la zone du tas</translation>
    </message>
    <message>
        <source>Export &amp;Map...</source>
        <translation>E&amp;xporter le plan...</translation>
    </message>
    <message>
        <source>Export Map</source>
        <translation>Exporter le plan</translation>
    </message>
    <message>
        <source>PNG image (*.png)|*.png|SVG drawing (*.svg)|*.svg|</source>
        <extracomment>Pairs of a name and its pattern, each followed by a bar: translate the names only.</extracomment>
        <translation>Image PNG (*.png)|*.png|Dessin SVG (*.svg)|*.svg|</translation>
    </message>
    <message>
        <source>%1
The map can be exported only as a .png or .svg file.</source>
        <translation>%1
Le plan ne peut être exporté qu’en fichier .png ou .svg.</translation>
    </message>
    <message>
        <source>[%d] policy command: Unknown policy, use first, next, best or worst [%s]</source>
        <translation>[%d] commande policy : stratégie inconnue, utilisez first, next, best ou worst [%s]</translation>
    </message>
    <message>
        <source>[%d] coalescing command: Unknown mode, use manual, deferred or immediate [%s]</source>
        <translation>[%d] commande coalescing : mode inconnu, utilisez manual, deferred ou immediate [%s]</translation>
    </message>
    <message>
        <source>A save of &quot;%s&quot; did not finish; what the file held before is kept in &quot;%s&quot;</source>
        <translation>L’enregistrement de « %s » n’a pas abouti ; l’ancien contenu du fichier est conservé dans « %s »</translation>
    </message>
    <message>
        <source>Timeline</source>
        <translation>Chronologie</translation>
    </message>
    <message>
        <source>Utilisation</source>
        <translation>Utilisation</translation>
    </message>
    <message>
        <source>Fragmentation</source>
        <translation>Fragmentation</translation>
    </message>
    <message>
        <source>Largest free (of %I64d bytes)</source>
        <translation>Plus grand libre (sur %I64d octets)</translation>
    </message>
    <message>
        <source>Free blocks (up to %I64d)</source>
        <translation>Blocs libres (jusqu’à %I64d)</translation>
    </message>
    <message>
        <source>Step %Id</source>
        <translation>Étape %Id</translation>
    </message>
    <message>
        <source>Export Timeline</source>
        <translation>Exporter la chronologie</translation>
    </message>
    <message>
        <source>%s
The timeline can be exported only as a .png or .svg file.</source>
        <translation>%s
La chronologie ne peut être exportée qu’en fichier .png ou .svg.</translation>
    </message>
    <message>
        <source>Export Figures</source>
        <translation>Exporter les indicateurs</translation>
    </message>
    <message>
        <source>CSV files (*.csv)|*.csv|All files (*.*)|*.*|</source>
        <translation>Fichiers CSV (*.csv)|*.csv|Tous les fichiers (*.*)|*.*|</translation>
    </message>
    <message>
        <source>Trace &quot;%s&quot; refused: %d lines in error</source>
        <translation>Trace « %s » refusée : %d lignes en erreur</translation>
    </message>
    <message>
        <source>... and %d more lines in error</source>
        <translation>... et %d autres lignes en erreur</translation>
    </message>
    <message>
        <source>Trace line %d: Not text (a control or non-ASCII byte)</source>
        <translation>Ligne %d de la trace : pas du texte (un caractère de contrôle ou un octet non ASCII)</translation>
    </message>
    <message>
        <source>Trace line %d: Line longer than %d characters</source>
        <translation>Ligne %d de la trace : ligne de plus de %d caractères</translation>
    </message>
    <message>
        <source>Trace line %d: Not an operation [%s]</source>
        <translation>Ligne %d de la trace : pas une opération [%s]</translation>
    </message>
    <message>
        <source>Trace line %d: Not a whole number from 0 to 4294967295 [%s]</source>
        <translation>Ligne %d de la trace : pas un nombre entier de 0 à 4294967295 [%s]</translation>
    </message>
    <message>
        <source>Trace line %d: Missing id or size [%s]</source>
        <translation>Ligne %d de la trace : identifiant ou taille manquant [%s]</translation>
    </message>
    <message>
        <source>Trace line %d: Unexpected text after the operation [%s]</source>
        <translation>Ligne %d de la trace : texte inattendu après l’opération [%s]</translation>
    </message>
    <message>
        <source>Trace line %d: The header needs two numbers (ids, operations) or four (heap size, ids, operations, weight); it has %d</source>
        <translation>Ligne %d de la trace : l’en-tête demande deux nombres (identifiants, opérations) ou quatre (taille du tas, identifiants, opérations, poids) ; il en a %d</translation>
    </message>
    <message>
        <source>Trace line %d: Id %Iu is not below the header&apos;s number of ids, %Iu</source>
        <translation>Ligne %d de la trace : l’identifiant %Iu n’est pas inférieur au nombre d’identifiants de l’en-tête, %Iu</translation>
    </message>
    <message>
        <source>Trace line %d: Id %Iu already has a block</source>
        <translation>Ligne %d de la trace : l’identifiant %Iu a déjà un bloc</translation>
    </message>
    <message>
        <source>Trace line %d: Id %Iu has no block</source>
        <translation>Ligne %d de la trace : l’identifiant %Iu n’a pas de bloc</translation>
    </message>
    <message>
        <source>Trace line %d: The header announces %Iu operations; the trace holds %Iu</source>
        <translation>Ligne %d de la trace : l’en-tête annonce %Iu opérations ; la trace en contient %Iu</translation>
    </message>
    <message>
        <source>Heap of %Iu bytes, as given</source>
        <translation>Tas de %Iu octets, comme indiqué</translation>
    </message>
    <message>
        <source>Heap of %Iu bytes, as given: less than the %Iu bytes the trace needs at its peak, so some allocations will fail</source>
        <translation>Tas de %Iu octets, comme indiqué : moins que les %Iu octets dont la trace a besoin à son pic, certaines allocations échoueront donc</translation>
    </message>
    <message>
        <source>Heap of %Iu bytes: the smallest power of two that is at least twice the trace&apos;s peak of %Iu bytes (requests and a 12-byte header per block) and at least 65536</source>
        <translation>Tas de %Iu octets : la plus petite puissance de deux d’au moins deux fois le pic de la trace de %Iu octets (demandes et un en-tête de 12 octets par bloc) et d’au moins 65536</translation>
    </message>
    <message>
        <source>No heap chosen: twice the trace&apos;s peak of %Iu bytes is more than the largest power of two a heap can be (2147483648); give a heap size</source>
        <translation>Aucun tas choisi : deux fois le pic de la trace de %Iu octets dépasse la plus grande puissance de deux que peut avoir un tas (2147483648) ; indiquez une taille de tas</translation>
    </message>
    <message>
        <source>[%d] No block is named #%Iu; nothing changed</source>
        <translation>[%d] Aucun bloc ne s’appelle #%Iu ; rien n’a changé</translation>
    </message>
    <message>
        <source>[%d] #%Iu now names the new block; the block it named keeps no name</source>
        <translation>[%d] #%Iu désigne maintenant le nouveau bloc ; le bloc qu’il désignait n’a plus de nom</translation>
    </message>
    <message>
        <source>[%d] dealloc command: Missing or invalid block name [%s]</source>
        <translation>[%d] commande dealloc : nom de bloc manquant ou invalide [%s]</translation>
    </message>
    <message>
        <source>[%d] realloc command: Invalid parameters [%s]</source>
        <translation>[%d] commande realloc : paramètres invalides [%s]</translation>
    </message>
    <message>
        <source>Padding</source>
        <extracomment>The padding shade, the change ring and the hover frame, as the legend names them.</extracomment>
        <translation>Remplissage</translation>
    </message>
    <message>
        <source>Changed</source>
        <translation>Modifié</translation>
    </message>
    <message>
        <source>Pointer</source>
        <translation>Pointeur</translation>
    </message>
    <message>
        <source>The padding of an allocated block (its size less the bytes asked for), shown when the map is zoomed</source>
        <translation>Le remplissage d’un bloc alloué (sa taille moins les octets demandés), visible quand le plan est agrandi</translation>
    </message>
    <message>
        <source>Blocks that the last operation, undo or redo made or changed</source>
        <translation>Les blocs que la dernière opération, annulation ou rétablissement a créés ou modifiés</translation>
    </message>
    <message>
        <source>The block under the pointer, in the map or in the allocation list</source>
        <translation>Le bloc sous le pointeur, dans le plan ou dans la liste des blocs</translation>
    </message>
    <message>
        <source>Map overview</source>
        <translation>Vue d’ensemble du plan</translation>
    </message>
    <message>
        <source>The whole heap: allocated, free and header bytes from the top of each column. When the map is zoomed, the frames show what it shows; press or drag to scroll it</source>
        <translation>Le tas entier : octets alloués, libres et d’en-tête, depuis le haut de chaque colonne. Quand le plan est agrandi, les cadres montrent ce qu’il affiche ; cliquez ou faites glisser pour le faire défiler</translation>
    </message>
    <message>
        <source>Zoom %1×</source>
        <extracomment>The map&apos;s magnification in the status bar: %1 times.</extracomment>
        <translation>Zoom %1×</translation>
    </message>
    <message>
        <source>Zoom: how many times the map is magnified; Ctrl+wheel, Ctrl+= and Ctrl+- change it, Ctrl+0 shows the whole heap again</source>
        <translation>Zoom : combien de fois le plan est agrandi ; Ctrl+molette, Ctrl+= et Ctrl+- le changent, Ctrl+0 montre de nouveau le tas entier</translation>
    </message>
    <message>
        <source>Exported the map to %1</source>
        <translation>Plan exporté vers %1</translation>
    </message>
    <message>
        <source>Heapwright memory map of a heap of %1 bytes</source>
        <extracomment>The title of an exported SVG drawing; %1 is the heap&apos;s size in bytes.</extracomment>
        <translation>Plan de la mémoire Heapwright d’un tas de %1 octets</translation>
    </message>
    <message>
        <source>Heapwright memory map, no heap</source>
        <translation>Plan de la mémoire Heapwright, aucun tas</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>Affi&amp;chage</translation>
    </message>
    <message>
        <source>&amp;Overview</source>
        <extracomment>Items of the View menu that show or hide the rows under the panes.</extracomment>
        <translation>&amp;Vue d’ensemble</translation>
    </message>
    <message>
        <source>&amp;Legend</source>
        <translation>&amp;Légende</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>&amp;Barre d’état</translation>
    </message>
    <message>
        <source>Ne&amp;w script...</source>
        <translation>&amp;Nouveau script...</translation>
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
        <translation>Crée un tas de la taille choisie ci-dessus</translation>
    </message>
    <message>
        <source>Frees the heap and every block in it</source>
        <translation>Libère le tas et tous ses blocs</translation>
    </message>
    <message>
        <source>Merges neighbouring free blocks</source>
        <translation>Fusionne les blocs libres voisins</translation>
    </message>
    <message>
        <source>Allocates a block of %1 bytes</source>
        <translation>Alloue un bloc de %1 octets</translation>
    </message>
    <message>
        <source>Allocates one byte, up to 1024 times</source>
        <translation>Alloue un octet, jusqu’à 1024 fois</translation>
    </message>
    <message>
        <source>Frees the block selected in the allocation list (Delete)</source>
        <translation>Libère le bloc sélectionné dans la liste des blocs (Suppr)</translation>
    </message>
    <message>
        <source>Removes every entry from the event log</source>
        <translation>Supprime toutes les entrées du journal des événements</translation>
    </message>
    <message>
        <source>Records the window&apos;s size as a script line</source>
        <translation>Enregistre la taille de la fenêtre comme ligne de script</translation>
    </message>
    <message>
        <source>Saves a picture of the window as a BMP file</source>
        <translation>Enregistre une capture de la fenêtre en fichier BMP</translation>
    </message>
    <message>
        <source>Records every heap operation as a script line</source>
        <translation>Enregistre chaque opération sur le tas comme ligne de script</translation>
    </message>
    <message>
        <source>create a heap first</source>
        <extracomment>What a disabled control waits for, in its tooltip&apos;s brackets.</extracomment>
        <translation>créez d’abord un tas</translation>
    </message>
    <message>
        <source>free this heap first</source>
        <translation>libérez d’abord ce tas</translation>
    </message>
    <message>
        <source>pick a heap size first</source>
        <translation>choisissez d’abord une taille de tas</translation>
    </message>
    <message>
        <source>select an allocated block first</source>
        <translation>sélectionnez d’abord un bloc alloué</translation>
    </message>
    <message>
        <source>tick Record first</source>
        <translation>cochez d’abord Enreg.</translation>
    </message>
    <message>
        <source>&amp;Undo %s</source>
        <translation>&amp;Annuler : %s</translation>
    </message>
    <message>
        <source>&amp;Redo %s</source>
        <translation>&amp;Rétablir : %s</translation>
    </message>
    <message>
        <source>Address</source>
        <comment>the allocation list&apos;s column heading</comment>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Size</source>
        <comment>the allocation list&apos;s column heading</comment>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Requested</source>
        <comment>the allocation list&apos;s column heading</comment>
        <translation>Requis</translation>
    </message>
    <message>
        <source>State</source>
        <comment>the allocation list&apos;s column heading</comment>
        <translation>État</translation>
    </message>
    <message>
        <source>Hea&amp;p</source>
        <extracomment>The Heap menu: the placement policy and the coalescing mode of the next heap created. Its keys differ from those of the other menus&apos; titles, and its items&apos; keys from each other.</extracomment>
        <translation>&amp;Tas</translation>
    </message>
    <message>
        <source>&amp;First Fit</source>
        <translation>&amp;Premier ajustement</translation>
    </message>
    <message>
        <source>&amp;Next Fit</source>
        <translation>Ajustement &amp;suivant</translation>
    </message>
    <message>
        <source>&amp;Best Fit</source>
        <translation>&amp;Meilleur ajustement</translation>
    </message>
    <message>
        <source>&amp;Worst Fit</source>
        <translation>Pi&amp;re ajustement</translation>
    </message>
    <message>
        <source>&amp;Manual</source>
        <extracomment>Coalescing modes: only Coalesce merges; free blocks merge when an allocation finds no block; they merge after every free.</extracomment>
        <translation>Fusion ma&amp;nuelle</translation>
    </message>
    <message>
        <source>&amp;Deferred</source>
        <translation>Fusion &amp;différée</translation>
    </message>
    <message>
        <source>&amp;Immediate</source>
        <translation>Fusion &amp;immédiate</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <extracomment>The status bar: the heap&apos;s policy (%1) and coalescing mode (%2), as the Heap menu names them.</extracomment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>How the heap places its blocks: the free block an allocation takes, and when free neighbours merge without Coalesce; the Heap menu chooses both for the next heap created</source>
        <translation>Comment le tas place ses blocs : le bloc libre que prend une allocation, et quand les voisins libres fusionnent sans Fusionner le tas ; le menu Tas choisit les deux pour le prochain tas créé</translation>
    </message>
    <message>
        <source>reallocate %Id</source>
        <extracomment>An undo or redo step&apos;s name: reallocating a named block to a new size.</extracomment>
        <translation>réallouer %Id</translation>
    </message>
    <message>
        <source>Trace &quot;%s&quot; opened as %d script lines. %s</source>
        <extracomment>The trace&apos;s path, its number of script lines, then why the heap has its size.</extracomment>
        <translation>Trace « %s » ouverte en %d lignes de script. %s</translation>
    </message>
    <message>
        <source>Trace &quot;%s&quot; could not be read</source>
        <translation>La trace « %s » n’a pas pu être lue</translation>
    </message>
    <message>
        <source>Moved to step %d of the history from step %d</source>
        <extracomment>The step of the history the timeline moved to, then the one it moved from.</extracomment>
        <translation>Passage à l’étape %d de l’historique depuis l’étape %d</translation>
    </message>
    <message>
        <source>Open &amp;Trace...</source>
        <translation>Ouvrir une &amp;trace...</translation>
    </message>
    <message>
        <source>Play &amp;fast</source>
        <translation>Jouer &amp;rapidement</translation>
    </message>
    <message>
        <source>&amp;Timeline</source>
        <translation>&amp;Chronologie</translation>
    </message>
    <message>
        <source>Export Time&amp;line...</source>
        <translation>Exporter la &amp;chronologie...</translation>
    </message>
    <message>
        <source>Export Timeline &amp;Figures...</source>
        <translation>Exporter les &amp;indicateurs de la chronologie...</translation>
    </message>
    <message>
        <source>Open Trace</source>
        <translation>Ouvrir une trace</translation>
    </message>
    <message>
        <source>&amp;Heap size in bytes (empty: chosen from the trace):</source>
        <translation>&amp;Taille du tas en octets (vide : choisie d’après la trace) :</translation>
    </message>
    <message>
        <source>Allocation traces (*.rep)|*.rep|All files (*.*)|*.*|</source>
        <translation>Traces d’allocation (*.rep)|*.rep|Tous les fichiers (*.*)|*.*|</translation>
    </message>
    <message>
        <source>The heap size must be a whole number of bytes from 1 to 4294967295: %1</source>
        <extracomment>The heap size typed (%1) is not one a heap can have.</extracomment>
        <translation>La taille du tas doit être un nombre entier d’octets de 1 à 4294967295 : %1</translation>
    </message>
    <message>
        <source>Playing line %1 of %2, about %3 s left</source>
        <extracomment>A fast play&apos;s progress: the line it is at (%1), the script&apos;s lines (%2) and the seconds left (%3).</extracomment>
        <translation>Ligne %1 sur %2 en cours, environ %3 s restantes</translation>
    </message>
    <message>
        <source>C&amp;ompare Policies</source>
        <translation>C&amp;omparer les stratégies</translation>
    </message>
    <message>
        <source>Compare Policies</source>
        <translation>Comparer les stratégies</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Retour</translation>
    </message>
    <message>
        <source>&amp;Step</source>
        <translation>&amp;Pas</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Jouer</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>&amp;Arrêter</translation>
    </message>
    <message>
        <source>Takes the last line played back in all four heaps</source>
        <translation>Annule la dernière ligne jouée dans les quatre tas</translation>
    </message>
    <message>
        <source>Plays the next line of the script in all four heaps</source>
        <translation>Joue la ligne suivante du script dans les quatre tas</translation>
    </message>
    <message>
        <source>Plays the rest of the script in all four heaps</source>
        <translation>Joue le reste du script dans les quatre tas</translation>
    </message>
    <message>
        <source>Stops the play before its next line</source>
        <translation>Arrête la lecture avant sa ligne suivante</translation>
    </message>
    <message>
        <source>No line played yet: the script has %1 lines</source>
        <extracomment>Before the first step: the script&apos;s number of lines (%1).</extracomment>
        <translation>Aucune ligne jouée : le script a %1 lignes</translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <extracomment>The line played last in the four heaps: its position from 0 (%1) and its text (%2).</extracomment>
        <translation>Ligne %1 : %2</translation>
    </message>
    <message>
        <source>Line %1: %2 (the end of the script)</source>
        <extracomment>As &quot;Line %1: %2&quot;, when it was the script&apos;s last line.</extracomment>
        <translation>Ligne %1 : %2 (la fin du script)</translation>
    </message>
    <message>
        <source>No heap</source>
        <translation>Aucun tas</translation>
    </message>
    <message>
        <source>Failed requests: %1</source>
        <extracomment>How many allocation requests this policy&apos;s heap refused so far (%1).</extracomment>
        <translation>Demandes refusées : %1</translation>
    </message>
    <message>
        <source>Lines not carried out: %1</source>
        <extracomment>How many script lines this heap could not carry out (%1), such as a free of an entry that its list lacks.</extracomment>
        <translation>Lignes non exécutées : %1</translation>
    </message>
    <message>
        <source>Script lines this heap could not carry out; the others go on. The last one&apos;s message is shown below</source>
        <translation>Lignes du script que ce tas n’a pas pu exécuter ; les autres continuent. Le message de la dernière est affiché dessous</translation>
    </message>
    <message>
        <source>Ranking at the end of the script (1 is best)</source>
        <translation>Classement à la fin du script (1 est le meilleur)</translation>
    </message>
    <message>
        <source>Ranking at the end of the script (1 is best): it follows once the last line is played</source>
        <translation>Classement à la fin du script (1 est le meilleur) : il suit dès que la dernière ligne est jouée</translation>
    </message>
    <message>
        <source>Largest free block in bytes
(higher is better)</source>
        <translation>Plus grand bloc libre en octets
(plus est mieux)</translation>
    </message>
    <message>
        <source>Free blocks
(fewer is better)</source>
        <translation>Blocs libres
(moins est mieux)</translation>
    </message>
    <message>
        <source>External fragmentation in %
(lower is better)</source>
        <translation>Fragmentation externe en %
(moins est mieux)</translation>
    </message>
    <message>
        <source>Utilisation in %
(higher is better)</source>
        <translation>Utilisation en %
(plus est mieux)</translation>
    </message>
    <message>
        <source>Failed requests
(fewer is better)</source>
        <translation>Demandes refusées
(moins est mieux)</translation>
    </message>
    <message>
        <source>Script &amp;Reference</source>
        <translation>&amp;Référence des scripts</translation>
    </message>
    <message>
        <source>The script reference is not installed. It was looked for at:
%1</source>
        <extracomment>The places where the page was looked for (%1), one a line.</extracomment>
        <translation>La référence des scripts n’est pas installée. Elle a été cherchée ici :
%1</translation>
    </message>
    <message>
        <source>The desktop could not open the script reference:
%1</source>
        <extracomment>The page (%1) exists, but the desktop has no program that opens it.</extracomment>
        <translation>Le bureau n’a pas pu ouvrir la référence des scripts :
%1</translation>
    </message>
    <message>
        <source>Step %1</source>
        <extracomment>The caption under an exported map: the step of the heap&apos;s history it shows (%1).</extracomment>
        <translation>Étape %1</translation>
    </message>
    <message>
        <source>Step %1: %2</source>
        <extracomment>The caption under an exported map: the step (%1) and the script line or operation that made it (%2).</extracomment>
        <translation>Étape %1 : %2</translation>
    </message>
    <message>
        <source>Add the legend and a caption (step, line and figures) below the map</source>
        <translation>Ajouter la légende et un texte (étape, ligne et indicateurs) sous le plan</translation>
    </message>
    <message>
        <source>Step</source>
        <extracomment>The name of the slider that moves between the steps on the page of a render.</extracomment>
        <translation>Étape</translation>
    </message>
    <message>
        <source>The slider or the left and right arrow keys move between the steps.</source>
        <translation>Le curseur ou les flèches gauche et droite passent d’une étape à l’autre.</translation>
    </message>
    <message>
        <source>The script drew no step.</source>
        <translation>Le script n’a dessiné aucune étape.</translation>
    </message>
</context>
</TS>
