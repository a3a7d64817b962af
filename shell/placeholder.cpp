// The main window's library; its windows land here.
