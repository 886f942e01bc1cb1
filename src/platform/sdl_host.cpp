// The SDL host is being built.
