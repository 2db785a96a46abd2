APPLICATIONS v1
0001;Accueil standard
0002;Menu vocal
