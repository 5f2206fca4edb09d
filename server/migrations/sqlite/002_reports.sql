-- What players send (logs, layouts, bug reports, feedback) and what operators hand out (messages, answers,
-- queued operations, metadata).
CREATE TABLE logs (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    received INTEGER NOT NULL,
    device_id INTEGER NOT NULL,
    sid TEXT NOT NULL,
    location TEXT NOT NULL,
    save_date INTEGER NOT NULL,
    client_date INTEGER NOT NULL,
    problem TEXT NOT NULL,
    save BLOB
);
CREATE INDEX logs_received ON logs(received);
CREATE TABLE scheme_logs (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    received INTEGER NOT NULL,
    device_id INTEGER NOT NULL,
    scheme BLOB NOT NULL
);
CREATE INDEX scheme_logs_received ON scheme_logs(received);
CREATE TABLE bug_cases (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    received INTEGER NOT NULL,
    device_id INTEGER NOT NULL,
    sid TEXT NOT NULL,
    automatic INTEGER NOT NULL,
    lang TEXT NOT NULL,
    mail TEXT NOT NULL,
    problem TEXT NOT NULL,
    save BLOB,
    dev_msg TEXT NOT NULL DEFAULT '',
    answer_date INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX bug_cases_received ON bug_cases(received);
CREATE TABLE feedback (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    received INTEGER NOT NULL,
    device_id INTEGER NOT NULL,
    sid TEXT NOT NULL,
    stars INTEGER NOT NULL,
    problems TEXT NOT NULL
);
CREATE INDEX feedback_received ON feedback(received);
CREATE TABLE messages (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    sid TEXT NOT NULL DEFAULT '',
    uid INTEGER NOT NULL DEFAULT 0,
    type INTEGER NOT NULL,
    data_id INTEGER NOT NULL,
    summary TEXT NOT NULL,
    msg TEXT NOT NULL,
    receive_date INTEGER NOT NULL,
    ignore_read INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE user_operations (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    uid INTEGER NOT NULL DEFAULT 0,
    sid TEXT NOT NULL DEFAULT '',
    gid TEXT NOT NULL DEFAULT '',
    mail TEXT NOT NULL DEFAULT '',
    op INTEGER NOT NULL,
    ver INTEGER NOT NULL
);
CREATE TABLE metadata (
    name TEXT PRIMARY KEY,
    value INTEGER NOT NULL
);
