-- Devices, desktop accounts, their tokens, the service ids bound to them and the cloud copies of the saves.
-- A view is what one device of an account last synced or downloaded (revision and content date), and the revision
-- last offered to it in a conflict, which it may then overwrite.
CREATE TABLE devices (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    secret_hash TEXT NOT NULL,
    created INTEGER NOT NULL
);
CREATE TABLE accounts (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    gs_id TEXT NOT NULL UNIQUE,
    secret_hash TEXT NOT NULL,
    created INTEGER NOT NULL,
    blocked_from INTEGER NOT NULL DEFAULT 0,
    dev_sync INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE tokens (
    hash TEXT PRIMARY KEY,
    device_id INTEGER NOT NULL REFERENCES devices(id),
    account_id INTEGER REFERENCES accounts(id),
    expires INTEGER NOT NULL
);
CREATE TABLE service_ids (
    sid TEXT PRIMARY KEY,
    device_id INTEGER NOT NULL REFERENCES devices(id),
    account_id INTEGER REFERENCES accounts(id)
);
CREATE TABLE profiles (
    uid INTEGER PRIMARY KEY AUTOINCREMENT,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    revision INTEGER NOT NULL,
    save BLOB,
    summary TEXT NOT NULL,
    file_date INTEGER NOT NULL,
    upload_date INTEGER NOT NULL,
    delete_date INTEGER NOT NULL DEFAULT 0,
    deleted_device TEXT NOT NULL DEFAULT ''
);
CREATE INDEX profiles_account ON profiles(account_id);
CREATE TABLE profile_views (
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    device_id INTEGER NOT NULL REFERENCES devices(id),
    revision INTEGER NOT NULL,
    file_date INTEGER NOT NULL,
    offered INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (account_id, device_id)
);
