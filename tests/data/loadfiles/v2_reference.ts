! version 2.0: S against [Reference], not R
[Version] 2.0
# MHz S RI R 50
[Number of Ports] 1
[Number of Frequencies] 2
[Reference] 75
[Network Data]
7 0.2 0
14 0 0
[End]
99 0 0 this is ignored after End
