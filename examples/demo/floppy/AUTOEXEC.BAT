@ECHO OFF
ECHO Started from the floppy disk.
