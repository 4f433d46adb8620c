// Start-up, login and the main window live here.
