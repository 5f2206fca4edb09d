-- Devices, desktop accounts, their tokens, the service ids bound to them and the cloud copies of the saves.
-- A view is what one device of an account last synced or downloaded (revision and content date), and the revision
-- last offered to it in a conflict, which it may then overwrite.
CREATE TABLE devices (
    id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    secret_hash TEXT NOT NULL,
    created BIGINT NOT NULL
);
CREATE TABLE accounts (
    id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    gs_id TEXT NOT NULL UNIQUE,
    secret_hash TEXT NOT NULL,
    created BIGINT NOT NULL,
    blocked_from BIGINT NOT NULL DEFAULT 0,
    dev_sync BIGINT NOT NULL DEFAULT 0
);
CREATE TABLE tokens (
    hash TEXT PRIMARY KEY,
    device_id BIGINT NOT NULL REFERENCES devices(id),
    account_id BIGINT REFERENCES accounts(id),
    expires BIGINT NOT NULL
);
CREATE TABLE service_ids (
    sid TEXT PRIMARY KEY,
    device_id BIGINT NOT NULL REFERENCES devices(id),
    account_id BIGINT REFERENCES accounts(id)
);
CREATE TABLE profiles (
    uid BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    account_id BIGINT NOT NULL REFERENCES accounts(id),
    revision BIGINT NOT NULL,
    save BYTEA,
    summary TEXT NOT NULL,
    file_date BIGINT NOT NULL,
    upload_date BIGINT NOT NULL,
    delete_date BIGINT NOT NULL DEFAULT 0,
    deleted_device TEXT NOT NULL DEFAULT ''
);
CREATE INDEX profiles_account ON profiles(account_id);
CREATE TABLE profile_views (
    account_id BIGINT NOT NULL REFERENCES accounts(id),
    device_id BIGINT NOT NULL REFERENCES devices(id),
    revision BIGINT NOT NULL,
    file_date BIGINT NOT NULL,
    offered BIGINT NOT NULL DEFAULT 0,
    PRIMARY KEY (account_id, device_id)
);
