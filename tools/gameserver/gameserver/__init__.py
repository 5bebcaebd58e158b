"""Reference game server: frames and checks, tables, persons and the common table messages."""
