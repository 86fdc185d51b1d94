-- The event mappings of one plug-in, in inputZent.mdb and outputZent.mdb (SQLite
-- databases under their historical names). zent-dbinit creates the table when it is
-- missing; the plug-ins never create the file or the table.
--
-- EventID identifies the host's event and is unique: a second row with the same ID would
-- stop every later load at that row. No column takes Null.
-- Enabled is the yes/no flag: stored as 1 (true) or 0 (false); -1, true in older files,
-- is accepted and read as true.
-- Zone is a 16-bit integer: 0 for no zone, 1 to 8 for a Zonbo zone.
--
-- Keep this file to one statement: the install tool runs it as a single statement.
CREATE TABLE IF NOT EXISTS colclsZentEvents (
    EventID          TEXT    NOT NULL UNIQUE,
    EventName        TEXT    NOT NULL,
    EventDescription TEXT    NOT NULL,
    IRCommand        TEXT    NOT NULL,
    Enabled          INTEGER NOT NULL CHECK (Enabled IN (-1, 0, 1)),
    Zone             INTEGER NOT NULL CHECK (Zone BETWEEN -32768 AND 32767)
) STRICT;
