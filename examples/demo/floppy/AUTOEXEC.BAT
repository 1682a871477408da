@ECHO OFF
ECHO Started from the floppy disk.
VER
PATH
SET
MEM
ECHO Type EXIT to close DOSBox.
