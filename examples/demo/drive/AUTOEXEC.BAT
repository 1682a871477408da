@ECHO OFF
ECHO Started from drive A: with its own CONFIG.SYS and AUTOEXEC.BAT.
PATH A:\DOS
PROMPT $P$G
VER
PATH
SET
MEM
ECHO Type EXIT to close DOSBox.
