-- What players send (logs, layouts, bug reports, feedback) and what operators hand out (messages, answers,
-- queued operations, metadata).
CREATE TABLE logs (
    id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    received BIGINT NOT NULL,
    device_id BIGINT NOT NULL,
    sid TEXT NOT NULL,
    location TEXT NOT NULL,
    save_date BIGINT NOT NULL,
    client_date BIGINT NOT NULL,
    problem TEXT NOT NULL,
    save BYTEA
);
CREATE INDEX logs_received ON logs(received);
CREATE TABLE scheme_logs (
    id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    received BIGINT NOT NULL,
    device_id BIGINT NOT NULL,
    scheme BYTEA NOT NULL
);
CREATE INDEX scheme_logs_received ON scheme_logs(received);
CREATE TABLE bug_cases (
    id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    received BIGINT NOT NULL,
    device_id BIGINT NOT NULL,
    sid TEXT NOT NULL,
    automatic BIGINT NOT NULL,
    lang TEXT NOT NULL,
    mail TEXT NOT NULL,
    problem TEXT NOT NULL,
    save BYTEA,
    dev_msg TEXT NOT NULL DEFAULT '',
    answer_date BIGINT NOT NULL DEFAULT 0
);
CREATE INDEX bug_cases_received ON bug_cases(received);
CREATE TABLE feedback (
    id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    received BIGINT NOT NULL,
    device_id BIGINT NOT NULL,
    sid TEXT NOT NULL,
    stars BIGINT NOT NULL,
    problems TEXT NOT NULL
);
CREATE INDEX feedback_received ON feedback(received);
CREATE TABLE messages (
    id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    sid TEXT NOT NULL DEFAULT '',
    uid BIGINT NOT NULL DEFAULT 0,
    type BIGINT NOT NULL,
    data_id BIGINT NOT NULL,
    summary TEXT NOT NULL,
    msg TEXT NOT NULL,
    receive_date BIGINT NOT NULL,
    ignore_read BIGINT NOT NULL DEFAULT 0
);
CREATE TABLE user_operations (
    id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    uid BIGINT NOT NULL DEFAULT 0,
    sid TEXT NOT NULL DEFAULT '',
    gid TEXT NOT NULL DEFAULT '',
    mail TEXT NOT NULL DEFAULT '',
    op BIGINT NOT NULL,
    ver BIGINT NOT NULL
);
CREATE TABLE metadata (
    name TEXT PRIMARY KEY,
    value BIGINT NOT NULL
);
