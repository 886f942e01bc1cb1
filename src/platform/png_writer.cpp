// The PNG writer is being built.
