// The headless host is being built.
